// CfgSounds and CfgMusic: one class per record, in file order, values inserted verbatim.

#include "sections.h"

#include "generated_text.h"
#include "section_tables.h"

#include <optional>
#include <span>
#include <string_view>

namespace quorvex::generator {

namespace {
constexpr std::size_t kName = store::sound_field::kEntryName;

void writeSection(Section section, std::span<const PropertyLine> lines, const RecordSource& records,
                  store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    out.line("");
    out.line({"class ", kSectionClass[static_cast<std::size_t>(section)]});
    out.line("{");
    records([&](const store::Record& r) {
        out.beginEntry(section, r.text(kName));
        out.from(kName).line({kEntryHeading, r.text(kName)});
        out.line(kEntryOpen);
        for (const PropertyLine& p : lines) {
            if (p.form == Form::SoundLevel)
                writeProperty(out.from(p.field, p.second), kPropertyIndent, p, r.text(p.field),
                              r.text(p.second));
            else
                writeProperty(out.from(p.field), kPropertyIndent, p, r.text(p.field));
        }
        out.line(kEntryClose);
    });
    out.line(kSectionClose);
}
} // namespace

void writeCfgSounds(const RecordSource& records, store::LineSink& out) {
    writeSection(Section::Sounds, kSoundLines, records, out);
}

void writeCfgMusic(const RecordSource& records, store::LineSink& out) {
    writeSection(Section::Music, kMusicLines, records, out);
}

void writeCfgSounds(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgSounds(fileRecords(paths, store::WorkingFile::Sounds), out);
}

void writeCfgMusic(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgMusic(fileRecords(paths, store::WorkingFile::Music), out);
}

} // namespace quorvex::generator
