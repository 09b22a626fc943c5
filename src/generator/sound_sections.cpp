// CfgSounds and CfgMusic: one class per record, in file order, values inserted verbatim.

#include "sections.h"

#include "generated_text.h"
#include "property_lines.h"
#include "section_tables.h"

#include <optional>
#include <span>
#include <string_view>

namespace quorvex::generator {

namespace {
constexpr std::size_t kName = store::sound_field::kEntryName;

// Shared by both sections, which differ only in class name and property table. The heading is
// written without a base class, so kSoundHeading is not used here.
void writeSection(Section section, std::span<const PropertyLine> lines, const RecordSource& records,
                  store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    out.line("");
    out.line({"class ", kSectionClass[static_cast<std::size_t>(section)]});
    out.line("{");
    // Built once, before the records are read, and reused for each. With Written, an empty field
    // still gives its line, such as titles[]={}; for a sound without titles.
    const PropertyLines properties(kPropertyIndent, lines, PropertyLines::Empty::Written);
    records([&](const store::Record& r) {
        out.beginEntry(section, r.text(kName));
        out.from(kName).line({kEntryHeading, r.text(kName)});
        out.line(kEntryOpen);
        properties.write(out, r);
        out.line(kEntryClose);
    });
    out.line(kSectionClose);
}
} // namespace

void writeCfgSounds(const RecordSource& records, store::LineSink& out) {
    // Sounds carry a level from a second field: file a.ogg with level -10 gives sound[] =
    // {"a.ogg",db-10,1.000000};
    writeSection(Section::Sounds, kSoundLines, records, out);
}

void writeCfgMusic(const RecordSource& records, store::LineSink& out) {
    // Music has fixed volume and speed in place of a level, and no titles line.
    writeSection(Section::Music, kMusicLines, records, out);
}

void writeCfgSounds(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgSounds(fileRecords(paths, store::WorkingFile::Sounds), out);
}

void writeCfgMusic(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgMusic(fileRecords(paths, store::WorkingFile::Music), out);
}

} // namespace quorvex::generator
