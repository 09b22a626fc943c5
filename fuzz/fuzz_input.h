#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex::fuzz {

// Takes a fuzz input apart front to back. Past the end every number reads as 0 and every
// text as empty, so any input decodes to something.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

    bool empty() const { return left_ == 0; }

    std::uint8_t u8() {
        if (left_ == 0)
            return 0;
        --left_;
        return *data_++;
    }

    std::uint16_t u16() {
        const std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | (u8() << 8));
    }

    // Up to `count` bytes, fewer when the input ends first.
    std::string_view bytes(std::size_t count) {
        count = std::min(count, left_);
        const std::string_view out(reinterpret_cast<const char*>(data_), count);
        data_ += count;
        left_ -= count;
        return out;
    }

    // A length byte and that many bytes.
    std::string_view text() { return bytes(u8()); }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

// Writes inputs that InputReader takes apart; the seed corpora are made with it.
class InputWriter {
public:
    InputWriter& u8(std::uint8_t v) {
        out_.push_back(static_cast<char>(v));
        return *this;
    }
    InputWriter& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    InputWriter& bytes(std::string_view b) {
        out_.append(b);
        return *this;
    }
    // Cut to 255 bytes, as its length byte can say no more.
    InputWriter& text(std::string_view t) {
        t = t.substr(0, 255);
        return u8(static_cast<std::uint8_t>(t.size())).bytes(t);
    }

    const std::string& str() const { return out_; }

private:
    std::string out_;
};

} // namespace quorvex::fuzz
