// CfgSounds and CfgMusic: one class per record, in file order, values inserted verbatim.

#include "sections.h"

#include "store/record_layouts.h"

#include <string>
#include <string_view>

namespace quorvex::generator {

namespace {
using namespace store::sound_field;

std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string s;
    for (auto p : pieces)
        s.append(p);
    return s;
}

void openSection(std::string_view name, store::LineSink& out) {
    out.line("");
    out.line(cat({"class ", name}));
    out.line("{");
}
} // namespace

void writeCfgSounds(const store::WorkingPaths& paths, store::LineSink& out) {
    store::RecordReader records(paths.recordFile(store::WorkingFile::Sounds));
    openSection("CfgSounds", out);
    while (const auto r = records.next()) {
        out.line(cat({"    class ", r->text(kEntryName)}));
        out.line("    {");
        out.line(cat({"        sound[] = {\"", r->text(kFileName), "\",db", r->text(kSoundLevel),
                      ",1.000000};"}));
        out.line(cat({"        name = \"", r->text(kInGameName), "\";"}));
        out.line(cat({"        titles[]={", r->text(kTitles), "};"}));
        out.line("    };");
    }
    records.close();
    out.line("};");
}

void writeCfgMusic(const store::WorkingPaths& paths, store::LineSink& out) {
    store::RecordReader records(paths.recordFile(store::WorkingFile::Music));
    openSection("CfgMusic", out);
    while (const auto r = records.next()) {
        out.line(cat({"    class ", r->text(kEntryName)}));
        out.line("    {");
        out.line(cat({"        sound[] = {\"", r->text(kFileName), "\",1.000000,1.000000};"}));
        out.line(cat({"        name = \"", r->text(kInGameName), "\";"}));
        out.line("    };");
    }
    records.close();
    out.line("};");
}

} // namespace quorvex::generator
