// CfgModels and CfgVehicles. The vehicle section first declares the game's base classes
// that its entries derive from, chosen by the vehicle types present, so the file is read
// twice: once for the types, once to write each vehicle as it is read.

#include "sections.h"

#include "generated_text.h"
#include "line_pieces.h"
#include "store/record_layouts.h"
#include "types_present.h"

#include <bitset>
#include <optional>
#include <string_view>

namespace quorvex::generator {

namespace {
using store::kVehicleFields;
using store::model_field::kSectionName;
using store::model_field::kSectionsInherit;
using store::vehicle_field::kEventHandlers;
constexpr std::size_t kModelName = store::model_field::kEntryName;
constexpr std::size_t kVehicleName = store::vehicle_field::kEntryName;
constexpr std::size_t kVehicleType = store::vehicle_field::kEntryType;
constexpr std::size_t kFirstVehicleAttribute = store::vehicle_field::kFirstAttribute;

constexpr std::string_view kModelsOpening[] = {
    "",
    "class CfgModels",
    "{",
    "    class Default",
    "    {",
    "        sections[] = {};",
    "        sectionsInherit=\"\";",
    "    };",
};

constexpr std::string_view kVehiclesOpening[] = {
    "",
    "class CfgVehicles",
    "{",
    "        class All {};",
    "        class AllVehicles: All {};",
    "        class Land: AllVehicles {};",
};

// Vehicle types "0" to "5": House, APC, MBT, machine gun, helicopter, soldier.
constexpr std::size_t kVehicleTypeCount = 6;

// Heading suffix by vehicle type.
constexpr std::string_view kVehicleSuffix[kVehicleTypeCount] = {
    ": House", ": M113", ": M1Abrams", ": Browning", ": AH64", ": Soldier",
};

// Base classes declared ahead of the chain when a soldier or a house is present.
struct TypeLine {
    std::size_t type;
    std::string_view line;
};
constexpr TypeLine kTypeLines[] = {
    {5, "        class Man:Land {};"},
    {5, "        class Soldier:Man {};"},
    {0, "        class Static: Land {};"},
    {0, "        class Building: Static {};"},
    {0, "        class NonStrategic: Building {};"},
    {0, "        class House: NonStrategic {};"},
};

// The chain of land, tank and air base classes, in six groups. A and B declare the same
// two classes and differ only in the blank before the brace.
struct ChainLine {
    char group;
    std::string_view line;
};
constexpr ChainLine kChainLines[] = {
    {'A', "        class LandVehicle: Land{};"},
    {'A', "        class Tank: LandVehicle{};"},
    {'B', "        class LandVehicle: Land {};"},
    {'B', "        class Tank: LandVehicle {};"},
    {'C', "        class APC: Tank{};"},
    {'C', "        class M113:APC{};"},
    {'D', "        class M1Abrams: Tank {};"},
    {'E', "        class M2StaticMG: M113{};"},
    {'E', "        class Browning: M2StaticMG{};"},
    {'F', "        class Air : AllVehicles {};"},
    {'F', "        class Helicopter : Air {};"},
    {'F', "        class AH64: Helicopter{};"},
};

// The groups written, in order, for each set of the types "1" to "4" present. Row k stands
// for the set whose bit t - 1 is set for each type t, so the set picks its row directly.
struct ChainRow {
    std::string_view types;
    std::string_view groups;
};
// clang-format off
constexpr ChainRow kChainRows[] = {
    {"", ""},
    {"1", "AC"},
    {"2", "BD"},
    {"12", "ACD"},
    {"3", "ACE"},
    {"13", "ACE"},
    {"23", "BDCE"},
    {"123", "ACED"},
    {"4", "F"},
    {"14", "ACF"},
    {"24", "BDF"},
    {"124", "ACDF"},  // M113 for the APC as well as M1Abrams for the tank
    {"34", "ACEF"},
    {"134", "ACEF"},
    {"234", "BDCEF"}, // M1Abrams for the tank as well as Browning for the gun
    {"1234", "ACEDF"},
};
// clang-format on
static_assert(
    [] {
        for (std::size_t row = 0; row < std::size(kChainRows); ++row) {
            std::size_t set = 0;
            for (char t : kChainRows[row].types)
                set |= std::size_t{1} << (t - '1');
            if (set != row)
                return false;
        }
        return std::size(kChainRows) == 16;
    }(),
    "one chain row for each set of types, in the order of the sets");

void writeChain(std::string_view groups, store::LineSink& out) {
    for (char group : groups)
        for (const ChainLine& c : kChainLines)
            if (c.group == group)
                out.line(c.line);
}

// The type a vehicle's type field names: exactly one of the texts "0" to "5".
std::optional<std::size_t> vehicleType(std::string_view text) {
    if (text.size() != 1 || text[0] < '0')
        return std::nullopt;
    const auto type = static_cast<std::size_t>(text[0] - '0');
    if (type >= kVehicleTypeCount)
        return std::nullopt;
    return type;
}

void writeVehicle(const store::Record& r, GeneratedText& out) {
    out.beginEntry(Section::Vehicles, r.text(kVehicleName));
    out.line("");
    if (const auto type = vehicleType(r.text(kVehicleType)))
        out.from(kVehicleName)
            .line(cat({"    class ", r.text(kVehicleName), kVehicleSuffix[*type]}));
    out.line("    {");
    for (std::size_t f = kFirstVehicleAttribute; f < kVehicleFields.size(); ++f)
        if (const auto value = r.text(f); !value.empty())
            out.from(f).line(cat({"        ", kVehicleFields[f].name, "=\"", value, "\";"}));
    bool anyHandler = false;
    for (std::size_t handler : kEventHandlers)
        anyHandler = anyHandler || !r.text(handler).empty();
    if (anyHandler) {
        out.line("");
        out.line("        Class EventHandlers");
        out.line("        {");
        // Each line is named after its field: "Init = ", "Killed = ", ...
        for (std::size_t handler : kEventHandlers)
            if (const auto value = r.text(handler); !value.empty())
                out.from(handler).line(
                    cat({"        ", kVehicleFields[handler].name, " = ", value, ";"}));
        out.line("        };");
    }
    out.line("    };");
}
} // namespace

void writeCfgModels(const store::WorkingPaths& paths, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kModelsOpening)
        out.line(line);
    paths.recordFile(store::WorkingFile::Models).forEach([&](const store::Record& r) {
        out.beginEntry(Section::Models, r.text(kModelName));
        out.from(kModelName).line(cat({"    class ", r.text(kModelName), ": Default"}));
        out.line("    {");
        out.from(kSectionsInherit)
            .line(cat({"        sectionsInherit=\"", r.text(kSectionsInherit), "\";"}));
        out.from(kSectionName)
            .line(cat({"        sections[] = {\"", r.text(kSectionName), "\"};"}));
        out.line("    };");
    });
    out.line("};");
}

void writeCfgVehicles(const store::WorkingPaths& paths, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kVehiclesOpening)
        out.line(line);
    const auto file = paths.recordFile(store::WorkingFile::Vehicles);

    const auto present = typesPresent<kVehicleTypeCount>(
        file, [](const store::Record& r) { return vehicleType(r.text(kVehicleType)); });
    for (const TypeLine& t : kTypeLines)
        if (present[t.type])
            out.line(t.line);
    writeChain(kChainRows[(present.to_ulong() >> 1) & 0xF].groups, out);
    out.line("");

    file.forEach([&](const store::Record& r) { writeVehicle(r, out); });
    out.line("};");
    out.line("");
}

} // namespace quorvex::generator
