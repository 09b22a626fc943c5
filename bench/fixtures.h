#pragma once

#include "generator/generation_run.h"
#include "store/record.h"
#include "store/working_files.h"

#include <cstddef>
#include <string>

namespace quorvex::bench {

// Record `index` with every text field filled, as a user who fills every box leaves it; the
// type fields hold valid type numbers, so that every kind of entry is written.
store::Record fullRecord(const store::RecordLayout& layout, std::size_t index);

// Writes `count` full records to `path` in large blocks (a file made by other means).
void writeRecords(const std::string& path, const store::RecordLayout& layout, std::size_t count);

// The working file that holds the entries of each section.
store::WorkingFile sectionFile(generator::Section section);
const char* sectionName(generator::Section section);

// A header that passes the run's checks, with only `section` ticked.
generator::GenerationInput generationInput(generator::Section section);

// The same header with every section ticked.
generator::GenerationInput everySection();

// Fills each working file in `paths` with `perSection` full entries.
void fillEverySection(const store::WorkingPaths& paths, std::size_t perSection);

// A config of every section with `perSection` full entries in each, as the editor writes it.
std::string wholeConfig(std::size_t perSection);

// The entries per section that make a whole config of about `bytes`, as everySection()
// writes it.
std::size_t entriesPerSectionFor(std::size_t bytes);

// Generated-looking text of about `bytes` bytes: short lines, each ended by CR LF.
std::string previewText(std::size_t bytes);

} // namespace quorvex::bench
