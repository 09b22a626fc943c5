#pragma once

#include "store/record.h"
#include "store/record_list.h"
#include "store/text_file.h"
#include "store/working_files.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvex::generator {

// The configuration sections, in the order the run writes them.
enum class Section { Models, Vehicles, Sounds, Music, Ammo, Weapons };
inline constexpr std::size_t kSectionCount = 6;

// The working file each section's records live in, indexed by Section.
inline constexpr store::WorkingFile kSectionFiles[kSectionCount] = {
    store::WorkingFile::Models, store::WorkingFile::Vehicles, store::WorkingFile::Sounds,
    store::WorkingFile::Music,  store::WorkingFile::Ammo,     store::WorkingFile::Weapons,
};

// The records of one section in file order, handed one at a time to the visitor: from a
// working file, or from memory when a text read back is written again.
using RecordVisitor = std::function<void(const store::Record&)>;
struct RecordSource {
    std::function<void(const RecordVisitor&)> forEach;
    // Each pass reads a working file, so a second pass costs a second read of it.
    bool fromFile = false;

    void operator()(const RecordVisitor& visit) const { forEach(visit); }
};
using SectionRecords = std::array<RecordSource, kSectionCount>; // indexed by Section

RecordSource fileRecords(const store::WorkingPaths& paths, store::WorkingFile file);
SectionRecords fileRecords(const store::WorkingPaths& paths);
// The records stay where they are: the vector must outlive the source.
RecordSource memoryRecords(const std::vector<store::Record>& records);
RecordSource memoryRecords(const store::RecordList& records);

// What the run reads from the main window, already turned into 8-bit bytes.
struct Header {
    std::string creatorComment;  // the hidden label's caption, written as the first line
    std::string comment;         // box 1
    std::string addonName;       // box 2
    std::string units;           // box 3
    std::string weapons;         // box 4
    std::string requiredAddons;  // box 5
    std::string requiredVersion; // box 6
};

struct GenerationInput {
    Header header;
    std::array<bool, kSectionCount> ticked{}; // indexed by Section
    bool writeDefines = false;
    std::string date; // in the user's short date format
    std::string time; // in the user's long time format
};

// The messages of the checks made before anything is written, in order; none when the
// run may go on.
std::vector<std::string> checkHeader(const Header& header);

// Writes the whole configuration text: header, optional #define block, CfgPatches and
// every ticked section in its fixed order. Section writers read the record files; a
// failed read throws StoreError and ends the text where it stands.
void writeConfig(const GenerationInput& input, const store::WorkingPaths& paths,
                 store::LineSink& out);
// The same, with each section's records from `records`.
void writeConfig(const GenerationInput& input, const SectionRecords& records, store::LineSink& out);

// Where each entry's lines begin in a text, by Section and in record order: the number of
// lines written before the entry. Four bytes an entry.
using EntryStarts = std::array<std::vector<std::uint32_t>, kSectionCount>;

// The run as the window starts it: checks, then the text written to "Temporary.cpp".
// Returns the check messages; when there are any, the file is left as it was. Given
// `text`, the text written is also left there, byte for byte as in the file, so that it
// need not be read back; the room `text` has is used for it. Given `starts`, it notes
// where each entry began.
std::vector<std::string> runGeneration(const GenerationInput& input,
                                       const store::WorkingPaths& paths,
                                       std::string* text = nullptr, EntryStarts* starts = nullptr);

} // namespace quorvex::generator
