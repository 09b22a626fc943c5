/*
 * Fills one fixed block with lines until one does not fit; after that even shorter lines are
 * dropped, so the kept text has no gaps.
 */
#include "typed_section.h"

#include "store/file_layer.h"

namespace quorvex::generator {

// A failed reservation starts out full, which sends writeTypedSection() to its second pass.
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
    const std::size_t length = store::lineBytes(pieces);
    if (full_ || length > most_ - used_) {
        full_ = true;
        return;
    }
    store::putLine(room_ + used_, pieces);
    used_ += length;
}

} // namespace quorvex::generator
