#pragma once

// What an opened config gives when the pages write it again.

#include "generator/config_reader.h"
#include "generator/section_tables.h"
#include "generator/sections.h"
#include "store/text_file.h"

#include <string>
#include <string_view>

// The run's input for an opened config, as Generate Preview makes it on `date` at `time`:
// units or weapons bring the #define block.
inline quorvex::generator::GenerationInput inputFor(const quorvex::generator::OpenedConfig& opened,
                                                    std::string_view date, std::string_view time) {
    quorvex::generator::GenerationInput input;
    input.header = opened.header;
    input.header.creatorComment = std::string(quorvex::generator::kCreatorComment);
    input.ticked = opened.sections;
    input.writeDefines = !opened.header.units.empty() || !opened.header.weapons.empty();
    input.date = date;
    input.time = time;
    return input;
}

// The whole config, dated as `original` is dated (so that the date line is left out of any
// comparison), when the original starts with the generator's header; the sections alone
// otherwise, as the golden files of single sections hold them.
inline std::string writtenAgain(const quorvex::generator::OpenedConfig& opened,
                                std::string_view original) {
    using namespace quorvex::generator;
    const auto records = recordsOf(opened);
    quorvex::store::StringSink out;
    if (!original.starts_with(kCreatorComment)) {
        using Writer = void (*)(const RecordSource&, quorvex::store::LineSink&);
        const Writer writers[] = {&writeCfgModels, &writeCfgVehicles, &writeCfgSounds,
                                  &writeCfgMusic,  &writeCfgAmmo,     &writeCfgWeapons};
        for (std::size_t s = 0; s < kSectionCount; ++s)
            if (opened.sections[s])
                writers[s](records[s], out);
        return out.text();
    }
    const auto lines = quorvex::store::splitLines(original);
    const std::string_view date = lines.size() > 1 && lines[1].starts_with(kDateOpening)
                                      ? std::string_view(lines[1]).substr(kDateOpening.size())
                                      : std::string_view();
    const std::size_t join = date.rfind(kDateTimeJoin);
    writeConfig(
        inputFor(opened, date.substr(0, join),
                 join == std::string_view::npos ? "" : date.substr(join + kDateTimeJoin.size())),
        records, out);
    return out.text();
}

// The first line where two texts differ, for a failure message.
inline std::string firstDifference(std::string_view expected, std::string_view seen) {
    const auto e = quorvex::store::splitLines(expected);
    const auto s = quorvex::store::splitLines(seen);
    for (std::size_t i = 0; i < std::max(e.size(), s.size()); ++i) {
        const std::string a = i < e.size() ? e[i] : "<none>";
        const std::string b = i < s.size() ? s[i] : "<none>";
        if (a != b)
            return "line " + std::to_string(i + 1) + ": expected [" + a + "], saw [" + b + "]";
    }
    return expected == seen ? "none" : "the line ends";
}
