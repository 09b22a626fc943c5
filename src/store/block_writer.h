#pragma once

#include "file_layer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quorvex::store {

// Writes a file from its start in large blocks: what is appended collects in memory and
// goes to the system a block at a time, so that many small pieces cost few system calls.
class BlockWriter {
public:
    explicit BlockWriter(File& file);

    void append(std::string_view bytes);
    // Room for the next `length` bytes, which the caller fills at once.
    char* room(std::size_t length);
    // Hands what is collected to the system.
    void flush();

private:
    File& file_;
    std::unique_ptr<char[]> buffer_; // filled before it is read, so never cleared
    std::size_t size_;
    std::size_t used_ = 0;
    FileOffset written_ = 0;
};

} // namespace quorvex::store
