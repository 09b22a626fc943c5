#pragma once

#include "file_layer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quorvex::store {

// Memory lent for bytes that are put together where they will stay: room(length) gives the
// next `length` bytes, which the caller fills at once. A call is served from the stretch at
// hand with a comparison and an addition; only when that stretch is used up does more()
// find room, as the lender sees fit.
class ByteRoom {
public:
    char* room(std::size_t length) {
        if (length > static_cast<std::size_t>(end_ - at_))
            return more(length);
        char* const at = at_;
        at_ += length;
        return at;
    }

protected:
    ByteRoom() = default;
    ~ByteRoom() = default;
    ByteRoom(const ByteRoom&) = delete;
    ByteRoom& operator=(const ByteRoom&) = delete;

    // Room for `length` bytes that [at_, end_) cannot hold; leaves at_ just past it.
    virtual char* more(std::size_t length) = 0;

    char* at_ = nullptr;  // the next byte to fill
    char* end_ = nullptr; // the end of the stretch at hand
};

// Writes a file from its start in large blocks: what is appended collects in memory and
// goes to the system a block at a time, so that many small pieces cost few system calls.
// Every write but the last covers whole blocks, at offsets that are a multiple of the
// block: the system then never fills a page of the file in two steps.
class BlockWriter final : public ByteRoom {
public:
    // Given `copy`, every byte handed to the file is appended there too, as it goes.
    explicit BlockWriter(File& file, std::string* copy = nullptr);

    void append(std::string_view bytes);
    // Hands what is collected to the system.
    void flush();

private:
    char* more(std::size_t length) override;
    // Hands the whole blocks collected to the system and moves what is left to the front.
    void writeWholeBlocks();
    void writeOut(const char* bytes, std::size_t length);
    std::size_t used() const { return static_cast<std::size_t>(at_ - buffer_.get()); }

    File& file_;
    std::string* copy_;
    // A block, and room after it for the piece that crosses its end; filled before it is
    // read, so never cleared.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    FileOffset written_ = 0;
};

} // namespace quorvex::store
