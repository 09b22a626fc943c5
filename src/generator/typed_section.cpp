/*
 * Collects generated lines in one block of fixed size; a piece that does not fit goes to a scratch
 * string, so writing carries on and full() reports the loss.
 */
#include "typed_section.h"

#include "store/file_layer.h"

#include <cstring>

namespace quorvex::generator {

// A failed reservation leaves an empty stretch that is full from the start, which sends
// writeTypedSection to its second pass.
HeldLines::HeldLines(std::size_t most)
    : room_(static_cast<char*>(store::reserveLargeBlock(most))), most_(room_ ? most : 0),
      full_(!room_) {
    at_ = room_;
    end_ = room_ + most_;
}

HeldLines::~HeldLines() {
    if (room_)
        store::releaseLargeBlock(room_, most_);
}

void HeldLines::line(std::string_view text) {
    line(std::span(&text, 1));
}

void HeldLines::line(std::span<const std::string_view> pieces) {
    store::putLine(*this, pieces);
}

void HeldLines::lines(std::string_view text) {
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!text.empty())
        std::memcpy(room(text.size()), text.data(), text.size());
}

// at_ stays put, so a later, shorter piece can still land in the block: with 10 bytes left, 12 are
// dropped but a following 5 are kept.
char* HeldLines::more(std::size_t length) {
    full_ = true;
    dropped_.resize(length);
    return dropped_.data();
}

} // namespace quorvex::generator
