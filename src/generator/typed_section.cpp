#include "typed_section.h"

#include "store/byte_words.h"
#include "store/file_layer.h"

#include <cstring>

namespace quorvex::generator {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
} // namespace

HeldLines::HeldLines(std::size_t most)
    : room_(static_cast<char*>(store::reserveLargeBlock(most))), most_(room_ ? most : 0),
      full_(!room_) {}

HeldLines::~HeldLines() {
    if (room_)
        store::releaseLargeBlock(room_, most_);
}

void HeldLines::line(std::string_view text) {
    line(std::span(&text, 1));
}

void HeldLines::line(std::span<const std::string_view> pieces) {
    std::size_t length = kLineEnd.size();
    for (const std::string_view piece : pieces)
        length += piece.size();
    if (full_ || length > most_ - used_) {
        full_ = true;
        return;
    }
    for (const std::string_view piece : pieces) {
        store::copyPiece(room_ + used_, piece.data(), piece.size());
        used_ += piece.size();
    }
    std::memcpy(room_ + used_, kLineEnd.data(), kLineEnd.size());
    used_ += kLineEnd.size();
}

} // namespace quorvex::generator
