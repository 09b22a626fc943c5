/*
 * Writes a whole configuration text from the header boxes and the ticked sections' records.
 * runGeneration checks the header, opens the temporary working file and hands a GeneratedText over
 * it to writeConfig, which writes the opening lines, the optional defines, CfgPatches and then
 * each ticked section through its writer. Records reach the writers as RecordSource callbacks, so
 * the same writers serve working files and records in memory.
 */
#include "generation_run.h"

#include "generated_text.h"
#include "property_lines.h"
#include "section_tables.h"
#include "sections.h"

#include <optional>
#include <string_view>

namespace quorvex::generator {

namespace {

using SectionWriter = void (*)(const RecordSource&, store::LineSink&);

// Indexed by Section, which is the order the run writes them in.
constexpr SectionWriter kSectionWriters[] = {
    &writeCfgModels, &writeCfgVehicles, &writeCfgSounds,
    &writeCfgMusic,  &writeCfgAmmo,     &writeCfgWeapons,
};
// Catches a section added without a writer, though not writers listed in the wrong order.
static_assert(std::size(kSectionWriters) == kSectionCount);

void writeCfgPatches(const Header& h, GeneratedText& out) {
    for (std::string_view line : kPatchesOpening)
        out.line(line);
    out.from(HeaderBox::AddonName).line({kAddonHeading, h.addonName});
    out.line(kAddonOpen);
    for (const PropertyLine& p : kPatchLines) {
        // In this table the field number is a HeaderBox, not a record field; it picks both the
        // mark for the line and the text written in it.
        const auto box = static_cast<HeaderBox>(p.field);
        writeProperty(out.from(box), p, linePieces(kPatchIndent, p), boxText(h, box));
    }
    for (std::string_view line : kPatchesClosing)
        out.line(line);
}

} // namespace

RecordSource fileRecords(const store::WorkingPaths& paths, store::WorkingFile file) {
    // Captures the result of recordFile, not paths. forEach runs only when a writer asks for the
    // records, so it is not called for a section left unticked.
    return {[file = paths.recordFile(file)](const RecordVisitor& visit) { file.forEach(visit); },
            true};
}

SectionRecords fileRecords(const store::WorkingPaths& paths) {
    SectionRecords records;
    for (std::size_t s = 0; s < kSectionCount; ++s)
        records[s] = fileRecords(paths, kSectionFiles[s]);
    return records;
}

RecordSource memoryRecords(const std::vector<store::Record>& records) {
    return {[&records](const RecordVisitor& visit) {
        for (const store::Record& r : records)
            visit(r);
    }};
}

RecordSource memoryRecords(const store::RecordList& records) {
    return {[&records](const RecordVisitor& visit) { records.forEach(visit); }};
}

// Both boxes are checked before returning, so two empty boxes give two messages. Only an empty
// text fails: a single blank passes.
std::vector<std::string> checkHeader(const Header& header) {
    std::vector<std::string> messages;
    if (header.addonName.empty())
        messages.emplace_back("Addon Name MUST be supplied!");
    if (header.requiredVersion.empty())
        messages.emplace_back("Required Version of OFP MUST be supplied!");
    return messages;
}

void writeConfig(const GenerationInput& input, const SectionRecords& records,
                 store::LineSink& sink) {
    std::optional<GeneratedText> own;
    // runGeneration passes in a GeneratedText, which is used as it is and not wrapped, so the
    // entry starts asked for there are noted as the sections are written.
    GeneratedText& out = GeneratedText::of(sink, own);
    const Header& h = input.header;
    out.line(h.creatorComment);
    out.line({kDateOpening, input.date, kDateTimeJoin, input.time});
    out.from(HeaderBox::Comment).line({kCommentOpening, h.comment});
    out.line("");
    if (input.writeDefines)
        for (std::string_view line : kDefineBlock)
            out.line(line);
    writeCfgPatches(h, out);
    for (std::size_t s = 0; s < kSectionCount; ++s)
        if (input.ticked[s])
            kSectionWriters[s](records[s], out);
}

void writeConfig(const GenerationInput& input, const store::WorkingPaths& paths,
                 store::LineSink& out) {
    writeConfig(input, fileRecords(paths), out);
}

std::vector<std::string> runGeneration(const GenerationInput& input,
                                       const store::WorkingPaths& paths, std::string* text,
                                       EntryStarts* starts) {
    auto messages = checkHeader(input.header);
    if (!messages.empty())
        return messages;
    store::TextFileWriter file(paths.path(store::WorkingFile::Temporary), text);
    GeneratedText lines(file);
    // Must come before writeConfig: entries begun earlier would not be noted.
    lines.noteEntryStarts(starts);
    writeConfig(input, paths, lines);
    file.close();
    return messages;
}

} // namespace quorvex::generator
