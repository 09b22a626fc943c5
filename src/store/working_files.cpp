/*
 * Ties each working file to its full path and record layout, and creates, replaces, deletes and
 * protects the files as a set. One table drives this: the constructor builds a path per entry, and
 * a null layout marks the generated text, which holds no records. Replacing gathers the new
 * content in a batch and commits it only at the end.
 */
#include "working_files.h"

#include "file_layer.h"
#include "replacement_batch.h"
#include "store_error.h"
#include "text_file.h"

#include <stdexcept>

namespace quorvex::store {

const WorkingFileSpec& spec(WorkingFile file) {
    // The enum value is the index, with no range check; the header's static_assert keeps table and
    // enum in step.
    return kWorkingFiles[static_cast<std::size_t>(file)];
}

const WorkingFileSpec* findWorkingFile(std::string_view name) {
    for (const auto& s : kWorkingFiles)
        if (s.name == name)
            return &s;
    return nullptr;
}

WorkingPaths::WorkingPaths(const std::string& workDir) : workDir_(workDir + "/") {
    for (const auto& s : kWorkingFiles)
        paths_[static_cast<std::size_t>(s.file)] = workDir_ + std::string(s.name);
}

const std::string& WorkingPaths::path(WorkingFile file) const {
    return paths_[static_cast<std::size_t>(file)];
}

RecordFile WorkingPaths::recordFile(WorkingFile file) const {
    const auto& s = spec(file);
    // Throws logic_error, which a handler for StoreError does not catch: the mistake is the
    // caller's, not the disk's.
    if (!s.layout)
        throw std::logic_error("the generated text is no record file");
    return RecordFile(path(file), s.layout());
}

void WorkingPaths::create(WorkingFile file) const {
    createEmptyTextFile(path(file));
}

void WorkingPaths::createAll() const {
    for (const auto& s : kWorkingFiles)
        create(s.file);
}

void WorkingPaths::deleteAll() const noexcept {
    for (WorkingFile f : kDeletionOrder)
        removeFile(path(f));
}

namespace {
// An empty regular file, as far as can be seen; anything else is replaced, which checks it.
bool isEmptyFile(const std::string& path) {
    try {
        const PathInfo info = inspectPath(path);
        return info.kind == PathKind::File && info.size == 0;
    } catch (const StoreError&) {
        return false;
    }
}
} // namespace

void WorkingPaths::replaceAll(const std::function<const RecordList*(WorkingFile)>& records) const {
    // The working files are emptied at every start, so a crash may lose them: they are
    // put in place without waiting for the disk.
    ReplacementBatch batch("Write working file", Durability::Scratch);
    for (const auto& s : kWorkingFiles) {
        const RecordList* list = s.layout ? records(s.file) : nullptr;
        const bool empty = !list || list->empty();
        // Skipping needs both sides empty. An empty list over a file with old records still joins
        // the batch, with nothing written, so that the old records go.
        if (empty && isEmptyFile(path(s.file)))
            continue;
        BlockWriter& out = batch.add(path(s.file));
        if (!empty)
            list->writeTo(out);
    }
    batch.commit();
}

void WorkingPaths::refuseAsTarget(const char* operation, const std::string& target) const {
    // The generated text has no layout and so stays allowed as a target. The lock file is not in
    // the table and needs its own test below.
    for (const auto& s : kWorkingFiles)
        if (s.layout && namesSameFile(target, path(s.file)))
            throw StoreError(operation, target,
                             "it is one of the program's working files, which hold the "
                             "entries while it runs");
    if (namesSameFile(target, workDir_ + kLockFileName))
        throw StoreError(operation, target, "it is the program's lock file");
}

} // namespace quorvex::store
