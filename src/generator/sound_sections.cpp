// CfgSounds and CfgMusic: one class per record, in file order, values inserted verbatim.

#include "sections.h"

#include "store/record_layouts.h"

#include <string_view>

namespace quorvex::generator {

namespace {
using namespace store::sound_field;

void openSection(std::string_view name, store::LineSink& out) {
    out.line("");
    out.line({"class ", name});
    out.line("{");
}
} // namespace

void writeCfgSounds(const store::WorkingPaths& paths, store::LineSink& out) {
    openSection("CfgSounds", out);
    paths.recordFile(store::WorkingFile::Sounds).forEach([&](const store::Record& r) {
        out.line({"    class ", r.text(kEntryName)});
        out.line("    {");
        out.line({"        sound[] = {\"", r.text(kFileName), "\",db", r.text(kSoundLevel),
                  ",1.000000};"});
        out.line({"        name = \"", r.text(kInGameName), "\";"});
        out.line({"        titles[]={", r.text(kTitles), "};"});
        out.line("    };");
    });
    out.line("};");
}

void writeCfgMusic(const store::WorkingPaths& paths, store::LineSink& out) {
    openSection("CfgMusic", out);
    paths.recordFile(store::WorkingFile::Music).forEach([&](const store::Record& r) {
        out.line({"    class ", r.text(kEntryName)});
        out.line("    {");
        out.line({"        sound[] = {\"", r.text(kFileName), "\",1.000000,1.000000};"});
        out.line({"        name = \"", r.text(kInGameName), "\";"});
        out.line("    };");
    });
    out.line("};");
}

} // namespace quorvex::generator
