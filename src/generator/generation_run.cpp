#include "generation_run.h"

#include "generated_text.h"
#include "sections.h"

#include <optional>

#include <string_view>

namespace quorvex::generator {

namespace {

constexpr std::string_view kDefineBlock[] = {
    "#define TEast 0",
    "#define TWest 1",
    "#define TGuerrila 2",
    "#define TCivilian 3",
    "#define TSideUnknown 4",
    "#define TEnemy 5",
    "#define TFriendly 6",
    "#define TLogic 7",
    "#define true 1",
    "#define false 0",
    "#define private 0",
    "#define protected 1",
    "#define public 2",
    "",
    "#define true 1",
    "#define false 0",
    "",
    "// type scope",
    "#define private 0",
    "#define protected 1",
    "#define public 2",
    "",
    "#define WeaponNoSlot 0// dummy weapons",
    "#define WeaponSlotPrimary 1// primary weapons",
    "#define WeaponSlotSecondary 16// secondary weapons",
    "#define WeaponSlotItem 256// items",
    "#define WeaponSlotBinocular 4096// binocular",
    "#define WeaponHardMounted 65536",
    "",
    "#define CanSeeRadar 1",
    "#define CanSeeEye 2",
    "#define CanSeeOptics 4",
    "#define CanSeeEar 8",
    "#define CanSeeCompass 16",
    "#define CanSeeRadarC CanSeeRadar+CanSeeCompass",
    "#define CanSeeAll 31",
    "",
};
static_assert(std::size(kDefineBlock) == 37);

struct SectionStep {
    Section section;
    void (*write)(const store::WorkingPaths&, store::LineSink&);
};

constexpr SectionStep kSectionSteps[] = {
    {Section::Models, &writeCfgModels}, {Section::Vehicles, &writeCfgVehicles},
    {Section::Sounds, &writeCfgSounds}, {Section::Music, &writeCfgMusic},
    {Section::Ammo, &writeCfgAmmo},     {Section::Weapons, &writeCfgWeapons},
};
static_assert(std::size(kSectionSteps) == kSectionCount);

std::string joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}

void writeCfgPatches(const Header& h, GeneratedText& out) {
    out.line("class CfgPatches");
    out.line("{");
    out.from(HeaderBox::AddonName).line(joined("        class ", h.addonName));
    out.line("        { ");
    out.from(HeaderBox::Units).line(joined("                units[] = {", h.units, "};"));
    out.from(HeaderBox::Weapons).line(joined("                weapons[] = {", h.weapons, "};"));
    out.from(HeaderBox::RequiredAddons)
        .line(joined("                requiredaddons[] = {", h.requiredAddons, "};"));
    out.from(HeaderBox::RequiredVersion)
        .line(joined("                requiredVersion = ", h.requiredVersion, ";"));
    out.line("        };");
    out.line("};");
    out.line("");
}

} // namespace

std::vector<std::string> checkHeader(const Header& header) {
    std::vector<std::string> messages;
    if (header.addonName.empty())
        messages.emplace_back("Addon Name MUST be supplied!");
    if (header.requiredVersion.empty())
        messages.emplace_back("Required Version of OFP MUST be supplied!");
    return messages;
}

void writeConfig(const GenerationInput& input, const store::WorkingPaths& paths,
                 store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    const Header& h = input.header;
    out.line(h.creatorComment);
    out.line("//Config Created On: " + input.date + " at " + input.time);
    out.from(HeaderBox::Comment).line("//" + h.comment);
    out.line("");
    if (input.writeDefines)
        for (std::string_view line : kDefineBlock)
            out.line(line);
    writeCfgPatches(h, out);
    for (const SectionStep& step : kSectionSteps)
        if (input.ticked[static_cast<std::size_t>(step.section)])
            step.write(paths, out);
}

std::vector<std::string> runGeneration(const GenerationInput& input,
                                       const store::WorkingPaths& paths, LineOrigins* origins) {
    auto messages = checkHeader(input.header);
    if (!messages.empty())
        return messages;
    store::TextFileWriter file(paths.path(store::WorkingFile::Temporary));
    GeneratedText text(file, origins);
    writeConfig(input, paths, text);
    file.close();
    return messages;
}

} // namespace quorvex::generator
