// CfgSounds and CfgMusic: one class per record, in file order, values inserted verbatim.

#include "sections.h"

#include "generated_text.h"
#include "line_pieces.h"
#include "store/record_layouts.h"

#include <optional>
#include <string_view>

namespace quorvex::generator {

namespace {
using namespace store::sound_field;

void openSection(std::string_view name, store::LineSink& out) {
    out.line("");
    out.line(cat({"class ", name}));
    out.line("{");
}
} // namespace

void writeCfgSounds(const store::WorkingPaths& paths, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    openSection("CfgSounds", out);
    paths.recordFile(store::WorkingFile::Sounds).forEach([&](const store::Record& r) {
        out.beginEntry(Section::Sounds, r.text(kEntryName));
        out.from(kEntryName).line(cat({"    class ", r.text(kEntryName)}));
        out.line("    {");
        out.from(kFileName, kSoundLevel)
            .line(cat({"        sound[] = {\"", r.text(kFileName), "\",db", r.text(kSoundLevel),
                       ",1.000000};"}));
        out.from(kInGameName).line(cat({"        name = \"", r.text(kInGameName), "\";"}));
        out.from(kTitles).line(cat({"        titles[]={", r.text(kTitles), "};"}));
        out.line("    };");
    });
    out.line("};");
}

void writeCfgMusic(const store::WorkingPaths& paths, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    openSection("CfgMusic", out);
    paths.recordFile(store::WorkingFile::Music).forEach([&](const store::Record& r) {
        out.beginEntry(Section::Music, r.text(kEntryName));
        out.from(kEntryName).line(cat({"    class ", r.text(kEntryName)}));
        out.line("    {");
        out.from(kFileName).line(
            cat({"        sound[] = {\"", r.text(kFileName), "\",1.000000,1.000000};"}));
        out.from(kInGameName).line(cat({"        name = \"", r.text(kInGameName), "\";"}));
        out.line("    };");
    });
    out.line("};");
}

} // namespace quorvex::generator
