#include "working_files.h"

#include "file_layer.h"
#include "text_file.h"

#include <stdexcept>

namespace quorvex::store {

const WorkingFileSpec& spec(WorkingFile file) {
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

} // namespace quorvex::store
