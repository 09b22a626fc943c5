#pragma once

#include "block_writer.h"
#include "file_layer.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvex::store {

// New content for several files that takes effect for all of them or for none. Each file's
// content is written beside it (Replacement) through one BlockWriter; commit() puts them in
// place only once every one is complete. A failure at any step, before or during commit(),
// leaves every file as it was, and no temporary file behind.
class ReplacementBatch {
public:
    ReplacementBatch(const char* operation, Durability durability)
        : operation_(operation), durability_(durability) {}
    ~ReplacementBatch();
    ReplacementBatch(const ReplacementBatch&) = delete;
    ReplacementBatch& operator=(const ReplacementBatch&) = delete;

    // Begins the new content of the file at `path`; it is empty unless written.
    BlockWriter& add(const std::string& path);
    // Completes every content, then puts each in its file's place. Should a step fail, the
    // files already replaced get their old content back before the failure is thrown.
    void commit();

private:
    struct NewContent {
        std::unique_ptr<Replacement> replacement;
        std::unique_ptr<BlockWriter> writer;
        std::string aside; // the old file while the batch puts the new ones in place
    };

    const char* operation_;
    Durability durability_;
    std::vector<NewContent> files_;
};

} // namespace quorvex::store
