#pragma once

#include "record.h"

#include <cstddef>
#include <functional>
#include <string>

namespace quorvex::store {

// A file of fixed-size records: no header, record i at byte i * size. Every operation
// opens the file, does its work and closes it again, so nothing stays open between two
// user actions. The first failed step throws StoreError and ends the operation there.
class RecordFile {
public:
    RecordFile(std::string path, const RecordLayout& layout);

    const std::string& path() const { return path_; }
    const RecordLayout& layout() const { return *layout_; }

    // Creates the file, or cuts an existing one to length 0.
    void createEmpty() const;
    // The number of whole records; a trailing partial record does not count.
    std::size_t count() const;
    // readAt, overwriteAt and deleteAt refuse an index past the last whole record.
    Record readAt(std::size_t index) const;
    void overwriteAt(std::size_t index, const Record& record) const;
    // Writes the record at position count(), over any trailing partial record.
    void append(const Record& record) const;
    // Moves the records after `index` down one place, one at a time, then cuts the file
    // after the new last record. `beforeMove` hears the position of each record about to
    // move.
    void deleteAt(std::size_t index,
                  const std::function<void(std::size_t)>& beforeMove = nullptr) const;
    // Read all in order: within one opening of the file, records are read a block of a few
    // hundred kilobytes at a time and handed to `visit` one by one, so memory does not grow
    // with the file. The record handed on reads its block; `visit` copies it to keep it.
    void forEach(const std::function<void(const Record&)>& visit) const;

private:
    std::string path_;
    const RecordLayout* layout_;
};

} // namespace quorvex::store
