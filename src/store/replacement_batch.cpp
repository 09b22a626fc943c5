#include "replacement_batch.h"

namespace quorvex::store {

ReplacementBatch::~ReplacementBatch() = default;

BlockWriter& ReplacementBatch::add(const std::string& path) {
    auto replacement = std::make_unique<Replacement>(operation_, path);
    auto writer = std::make_unique<BlockWriter>(replacement->file());
    files_.push_back({std::move(replacement), std::move(writer), {}});
    return *files_.back().writer;
}

void ReplacementBatch::commit() {
    for (NewContent& f : files_) {
        f.writer->flush();
        f.replacement->complete(durability_);
    }
    // Each old file steps aside before its new content takes its place, so that it can
    // come back should a later file fail.
    std::size_t placed = 0;
    try {
        for (NewContent& f : files_) {
            f.aside = f.replacement->moveOldFileAside();
            f.replacement->putInPlace();
            ++placed;
        }
    } catch (...) {
        for (std::size_t i = files_.size(); i-- > 0;) {
            NewContent& f = files_[i];
            const std::string& target = f.replacement->target();
            if (!f.aside.empty())
                moveBack(f.aside, target);
            else if (i < placed)
                removeFile(target); // there was no file before
        }
        throw;
    }
    for (NewContent& f : files_)
        if (!f.aside.empty())
            removeFile(f.aside);
}

} // namespace quorvex::store
