#include "record_file.h"

#include "posix_file.h"
#include "store_error.h"

namespace quorvex::store {

namespace {
off_t at(std::size_t index, std::size_t size) {
    return static_cast<off_t>(index * size);
}

// A list that has run ahead of its file names a record the file does not hold; acting on
// it would write past the end or cut off another record.
void requireRecord(PosixFile& file, std::size_t index, std::size_t size, const char* operation,
                   const std::string& path) {
    if (index >= static_cast<std::size_t>(file.size()) / size)
        throw StoreError(operation, path, "no record at position " + std::to_string(index));
}
} // namespace

RecordFile::RecordFile(std::string path, const RecordLayout& layout)
    : path_(std::move(path)), layout_(&layout) {}

void RecordFile::createEmpty() const {
    PosixFile file("Create", path_, PosixFile::Mode::CreateTruncate);
    file.close();
}

std::size_t RecordFile::count() const {
    PosixFile file("Count records", path_, PosixFile::Mode::ReadWrite);
    const auto n = static_cast<std::size_t>(file.size()) / layout_->size();
    file.close();
    return n;
}

Record RecordFile::readAt(std::size_t index) const {
    PosixFile file("Read record", path_, PosixFile::Mode::ReadWrite);
    std::string bytes(layout_->size(), '\0');
    file.readExact(at(index, bytes.size()), bytes.data(), bytes.size());
    file.close();
    return Record(*layout_, std::move(bytes));
}

void RecordFile::overwriteAt(std::size_t index, const Record& record) const {
    PosixFile file("Overwrite record", path_, PosixFile::Mode::ReadWrite);
    requireRecord(file, index, layout_->size(), "Overwrite record", path_);
    file.writeAll(at(index, layout_->size()), record.bytes().data(), record.bytes().size());
    file.close();
}

void RecordFile::append(const Record& record) const {
    PosixFile file("Append record", path_, PosixFile::Mode::ReadWrite);
    const std::size_t size = layout_->size();
    const auto n = static_cast<std::size_t>(file.size()) / size;
    file.writeAll(at(n, size), record.bytes().data(), size);
    file.close();
}

void RecordFile::deleteAt(std::size_t index,
                          const std::function<void(std::size_t)>& beforeMove) const {
    PosixFile file("Delete record", path_, PosixFile::Mode::ReadWrite);
    const std::size_t size = layout_->size();
    requireRecord(file, index, size, "Delete record", path_);
    const auto n = static_cast<std::size_t>(file.size()) / size;
    std::string bytes(size, '\0');
    for (std::size_t k = index + 1; k < n; ++k) {
        if (beforeMove)
            beforeMove(k);
        file.readExact(at(k, size), bytes.data(), size);
        file.writeAll(at(k - 1, size), bytes.data(), size);
    }
    const auto again = static_cast<std::size_t>(file.size()) / size;
    if (again > 0)
        file.truncate(at(again - 1, size));
    file.close();
}

std::vector<Record> RecordFile::readAll() const {
    PosixFile file("Read records", path_, PosixFile::Mode::ReadWrite);
    const std::size_t size = layout_->size();
    const auto n = static_cast<std::size_t>(file.size()) / size;
    std::vector<Record> records;
    records.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::string bytes(size, '\0');
        file.readExact(at(k, size), bytes.data(), size);
        records.emplace_back(*layout_, std::move(bytes));
    }
    file.close();
    return records;
}

void RecordFile::forEach(const std::function<void(const Record&)>& visit) const {
    PosixFile file("Read records", path_, PosixFile::Mode::ReadWrite);
    const std::size_t size = layout_->size();
    const auto n = static_cast<std::size_t>(file.size()) / size;
    for (std::size_t k = 0; k < n; ++k) {
        std::string bytes(size, '\0');
        file.readExact(at(k, size), bytes.data(), size);
        visit(Record(*layout_, std::move(bytes)));
    }
    file.close();
}

} // namespace quorvex::store
