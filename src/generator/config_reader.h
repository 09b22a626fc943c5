#pragma once

// Reading a configuration text back into what the window holds: the header boxes, the
// section switches, and one record per entry of each page, as Add would store it. The
// inverse of the section writers, made from their tables.
//
// A text the generator wrote is read line by line as the writers wrote it, and accepted
// only when writing the records again gives the same lines (the date line aside). Any
// other text that checks without error (written or edited by hand) is read from its tree:
// what a page can hold is loaded, everything else is listed as left out, with its line.

#include "generation_run.h"

#include "config/diagnostic.h"
#include "config/source.h"
#include "store/record_list.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace quorvex::generator {

struct OpenedConfig {
    // False when the text has errors: nothing of it may be loaded, and `problems` lists
    // them.
    bool loadable = false;
    // Read line by line as the generator wrote it: written again, it gives the same text
    // apart from the date line.
    bool asWritten = false;
    Header header;                              // the creator comment stays empty
    std::array<bool, kSectionCount> sections{}; // present in the text, by Section
    std::array<store::RecordList, kSectionCount> entries; // by Section, text order
    // What the check found and, for a loadable text, what was left out (code NotLoaded),
    // in the order of the text.
    std::vector<config::Diagnostic> problems;
    std::size_t leftOut = 0; // the problems that are things left out
};

// Reads a text named `fileName`; includes are read through `readFile` (the disk when
// unset) beside it. Needs no Qt and touches no working file: the entry point for
// anything that turns a text into records.
OpenedConfig readConfig(std::string text, std::string fileName,
                        const config::ReadFile& readFile = {});

// Reads a file as readConfig reads its text. A file that cannot be read, is not a regular
// file or holds more than store::kMostTextBytes throws store::StoreError naming it.
OpenedConfig readConfigFile(const std::string& path);

// The records of an opened text, for writing it again.
SectionRecords recordsOf(const OpenedConfig& opened);

} // namespace quorvex::generator
