/*
 * Maps record numbers to byte offsets and carries out each operation within a single opening of
 * the file. The record count is worked out anew from the file size each time, so an index is
 * checked against the file as it is now. Closing is an explicit last step, so that its failure
 * reaches the caller.
 */
#include "record_file.h"

#include "file_layer.h"
#include "store_error.h"

#include <algorithm>
#include <memory>
#include <string>

namespace quorvex::store {

namespace {
constexpr std::size_t kReadBlockBytes = 256 * 1024;

FileOffset at(std::size_t index, std::size_t size) {
    return static_cast<FileOffset>(index * size);
}

// The list a caller took the index from may be longer than the file: another program
// may have shortened it since.
void requireRecord(const char* operation, const std::string& path, std::size_t index,
                   std::size_t count) {
    if (index >= count)
        throw StoreError(operation, path,
                         "no record " + std::to_string(index) + " in the file: it holds " +
                             std::to_string(count) + (count == 1 ? " record" : " records"));
}
} // namespace

// Only the layout's address is kept, so the layout must outlive this object.
RecordFile::RecordFile(std::string path, const RecordLayout& layout)
    : path_(std::move(path)), layout_(&layout) {}

void RecordFile::createEmpty() const {
    File file("Create", path_, File::Mode::CreateTruncate);
    file.close();
}

std::size_t RecordFile::count() const {
    File file("Count records", path_, File::Mode::ReadWrite);
    // Division drops a partial record: 2600 bytes of 1280-byte records count as 2.
    const auto n = static_cast<std::size_t>(file.size()) / layout_->size();
    file.close();
    return n;
}

Record RecordFile::readAt(std::size_t index) const {
    const char* const op = "Read record";
    File file(op, path_, File::Mode::ReadWrite);
    requireRecord(op, path_, index, static_cast<std::size_t>(file.size()) / layout_->size());
    std::string bytes(layout_->size(), '\0');
    file.readExact(at(index, bytes.size()), bytes.data(), bytes.size());
    file.close();
    return Record(*layout_, std::move(bytes));
}

void RecordFile::overwriteAt(std::size_t index, const Record& record) const {
    const char* const op = "Overwrite record";
    File file(op, path_, File::Mode::ReadWrite);
    requireRecord(op, path_, index, static_cast<std::size_t>(file.size()) / layout_->size());
    // The position follows from this file's layout but the length from the record, so both must
    // have the same layout.
    file.writeAll(at(index, layout_->size()), record.bytes().data(), record.bytes().size());
    file.close();
}

void RecordFile::append(const Record& record) const {
    File file("Append record", path_, File::Mode::ReadWrite);
    const std::size_t size = layout_->size();
    const auto n = static_cast<std::size_t>(file.size()) / size;
    file.writeAll(at(n, size), record.bytes().data(), size);
    file.close();
}

// Deleting record 1 of 4 copies 2 to 1, then 3 to 2, and cuts the file to 3 records. Going upwards
// matters: each target has already been copied or is the one being deleted. If a step throws
// between two moves, the file keeps its old length and the record moved last is in it twice.
void RecordFile::deleteAt(std::size_t index,
                          const std::function<void(std::size_t)>& beforeMove) const {
    const char* const op = "Delete record";
    File file(op, path_, File::Mode::ReadWrite);
    const std::size_t size = layout_->size();
    const auto n = static_cast<std::size_t>(file.size()) / size;
    requireRecord(op, path_, index, n);
    std::string bytes(size, '\0');
    for (std::size_t k = index + 1; k < n; ++k) {
        if (beforeMove)
            beforeMove(k);
        file.readExact(at(k, size), bytes.data(), size);
        file.writeAll(at(k - 1, size), bytes.data(), size);
    }
    // The size is asked for again, so the cut follows the file's present length. With no record
    // left, again - 1 would wrap around. A trailing partial record goes with the cut.
    const auto again = static_cast<std::size_t>(file.size()) / size;
    if (again > 0)
        file.truncate(at(again - 1, size));
    file.close();
}

void RecordFile::forEach(const std::function<void(const Record&)>& visit) const {
    File file("Read records", path_, File::Mode::ReadWrite);
    const std::size_t size = layout_->size();
    const auto n = static_cast<std::size_t>(file.size()) / size;
    // Records come in blocks of several, so that a long file is not one system call per
    // record; each is still handed on as soon as its block is in.
    const std::size_t perBlock = std::max<std::size_t>(1, kReadBlockBytes / size);
    // A short file gets a block of just its own size. The memory is left uninitialised because
    // readExact fills each part before it is visited.
    const auto block = std::make_unique_for_overwrite<char[]>(std::min(n, perBlock) * size);
    for (std::size_t k = 0; k < n;) {
        // For 1280-byte records a block holds 204, so 500 records are read as 204, 204 and 92.
        const std::size_t count = std::min(perBlock, n - k);
        file.readExact(at(k, size), block.get(), count * size);
        // The next read overwrites this block, which is why a record is good only during its
        // visit. The file is still open while `visit` runs.
        for (std::size_t j = 0; j < count; ++j, ++k)
            visit(Record::borrowing(*layout_, std::string_view(block.get() + j * size, size)));
    }
    file.close();
}

} // namespace quorvex::store
