#pragma once

// How every part of a configuration text is written, as tables: the lines the generator
// writes on its own (header comments, the #define block, base classes), the headings and
// their base class by type, and the shape of every line that carries a field. The writers
// write from these tables and the reader reads back with them, so a line, an attribute or
// a heading added here is written and read alike.

#include "generation_run.h"

#include "store/record_layouts.h"
#include "store/text_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quorvex::generator {

// ---- Header ----

// The caption of the window's hidden label, which the window hands the run as the first
// line; a text that starts with it was written by this program.
inline constexpr std::string_view kCreatorComment = "//Config Created By Quorvex";
// Line 2: the opening, the date, the join and the time.
inline constexpr std::string_view kDateOpening = "//Config Created On: ";
inline constexpr std::string_view kDateTimeJoin = " at ";
// Line 3: the opening and box 1.
inline constexpr std::string_view kCommentOpening = "//";

// Written after the header when there are units or weapons.
inline constexpr std::array<std::string_view, 37> kDefineBlock{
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

// The header boxes whose text the run writes, in the order the window numbers them.
enum class HeaderBox : std::uint8_t {
    Comment,
    AddonName,
    Units,
    Weapons,
    RequiredAddons,
    RequiredVersion
};
inline constexpr std::size_t kHeaderBoxCount = 6;

inline const std::string& boxText(const Header& header, HeaderBox box) {
    const std::string* boxes[kHeaderBoxCount] = {
        &header.comment, &header.addonName,      &header.units,
        &header.weapons, &header.requiredAddons, &header.requiredVersion,
    };
    return *boxes[static_cast<std::size_t>(box)];
}
inline std::string& boxText(Header& header, HeaderBox box) {
    return const_cast<std::string&>(boxText(std::as_const(header), box));
}

// ---- Lines that carry a field ----

// How a property line holds its value.
enum class Form : std::uint8_t {
    Quoted,     // name="value";
    Bare,       // name=value;
    Braced,     // name[]={value};        the value is the list's inside
    QuotedItem, // name[]={"value"};      a list of one string
    Sound,      // name[]={"value",tail}; a sound file with fixed volume and speed
    SoundLevel, // name[]={"value",db second,tail}; the file and its level
};

// One property line: an indent, the name as written, the equals sign as spaced, and the
// value (or two) in the form's fixed text.
struct PropertyLine {
    std::string_view name;
    std::size_t field; // the record field, or the HeaderBox
    Form form;
    std::string_view equals = "=";
    std::string_view tail = {}; // Sound, SoundLevel: the elements after the value
    std::size_t second = 0;     // SoundLevel: the field written after "db"
};

// The fixed text of a property line around its values: opening, value, closing; or, for
// SoundLevel, opening, value, middle, second value, closing. Writing and reading a line
// both go by it.
struct LinePieces {
    std::string opening;
    std::string middle;
    std::string closing;
};
LinePieces linePieces(std::string_view indent, const PropertyLine& line);
// The text between `opening` and `closing` when `line` is made of the three.
std::optional<std::string_view> between(std::string_view line, std::string_view opening,
                                        std::string_view closing);

// The fixed lines of an entry and of a section's end.
inline constexpr std::string_view kEntryHeading = "    class "; // then the name
inline constexpr std::string_view kEntryOpen = "    {";
inline constexpr std::string_view kEntryClose = "    };";
inline constexpr std::string_view kSectionClose = "};";
inline constexpr std::string_view kPropertyIndent = "        ";

// An entry heading: "    class " + name, then the join and the base of the entry's type
// (nothing for sections without bases).
struct Heading {
    std::string_view join;
    std::span<const std::string_view> bases; // by type code
};

// ---- CfgPatches ----

inline constexpr std::string_view kPatchesOpening[] = {"class CfgPatches", "{"};
inline constexpr std::string_view kAddonHeading = "        class "; // then box 2
inline constexpr std::string_view kAddonOpen = "        { ";
inline constexpr std::string_view kPatchIndent = "                ";
inline constexpr PropertyLine kPatchLines[] = {
    {"units", static_cast<std::size_t>(HeaderBox::Units), Form::Braced, " = "},
    {"weapons", static_cast<std::size_t>(HeaderBox::Weapons), Form::Braced, " = "},
    {"requiredaddons", static_cast<std::size_t>(HeaderBox::RequiredAddons), Form::Braced, " = "},
    {"requiredVersion", static_cast<std::size_t>(HeaderBox::RequiredVersion), Form::Bare, " = "},
};
inline constexpr std::string_view kPatchesClosing[] = {"        };", "};", ""};

// ---- Sections ----

// Indexed by Section: the class each section is written as.
inline constexpr std::string_view kSectionClass[kSectionCount] = {
    "CfgModels", "CfgVehicles", "CfgSounds", "CfgMusic", "CfgAmmo", "CfgWeapons",
};

// Indexed by Section: how messages name a section's page, one of its entries, and the
// layout of its records.
struct SectionPage {
    std::string_view page;
    std::string_view entry;
    const store::RecordLayout& (*layout)();
};
inline constexpr SectionPage kSectionPages[kSectionCount] = {
    {"CfgModels page", "model", &store::TModelRec},
    {"CfgVehicles page", "vehicle", &store::TVehicleRec},
    {"CfgSounds page", "sound", &store::TSoundRec},
    {"CfgMusic page", "music", &store::TSoundRec},
    {"CfgAmmo page", "ammunition", &store::TAmmoRec},
    {"CfgWeapons page", "weapon", &store::TWeaponRec},
};

// ---- CfgModels ----

inline constexpr std::string_view kModelsOpening[] = {
    "",
    "class CfgModels",
    "{",
    "    class Default",
    "    {",
    "        sections[] = {};",
    "        sectionsInherit=\"\";",
    "    };",
};
inline constexpr std::string_view kModelBase[] = {"Default"};
inline constexpr Heading kModelHeading{": ", kModelBase};
inline constexpr PropertyLine kModelLines[] = {
    {"sectionsInherit", store::model_field::kSectionsInherit, Form::Quoted},
    {"sections", store::model_field::kSectionName, Form::QuotedItem, " = "},
};

// ---- CfgVehicles ----

inline constexpr std::string_view kVehiclesOpening[] = {
    "",
    "class CfgVehicles",
    "{",
    "        class All {};",
    "        class AllVehicles: All {};",
    "        class Land: AllVehicles {};",
};

inline constexpr std::string_view kVehicleTypes[] = {
    "House", "APC (M113)", "MBT (M1A1)", "Machine Gun (M2)", "Helicopter (AH64)", "Soldier",
};
inline constexpr std::size_t kVehicleTypeCount = std::size(kVehicleTypes);
// Base class by vehicle type "0" to "5".
inline constexpr std::string_view kVehicleBases[kVehicleTypeCount] = {
    "House", "M113", "M1Abrams", "Browning", "AH64", "Soldier",
};
inline constexpr Heading kVehicleHeading{": ", kVehicleBases};

// Base classes declared ahead of the chain when a soldier or a house is present.
struct TypeLine {
    std::size_t type;
    std::string_view line;
};
inline constexpr TypeLine kVehicleTypeLines[] = {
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
inline constexpr ChainLine kChainLines[] = {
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
inline constexpr ChainRow kChainRows[] = {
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

// Every attribute is written under its field name, its value in quotes.
inline constexpr auto kVehicleLines = [] {
    std::array<PropertyLine, store::kVehicleAttributes.size()> lines{};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::size_t field = store::vehicle_field::kFirstAttribute + k;
        lines[k] = {store::kVehicleFields[field].name, field, Form::Quoted};
    }
    return lines;
}();

// The EventHandlers block: its opening lines, one bare line per handler that holds text
// (named after its field: "Init = ", "Killed = ", ...), and its closing line.
inline constexpr std::string_view kEventHandlersClass = "EventHandlers";
inline constexpr std::string_view kEventHandlersOpening[] = {"", "        Class EventHandlers",
                                                             "        {"};
inline constexpr std::string_view kEventHandlersClosing = "        };";
inline constexpr auto kEventHandlerLines = [] {
    std::array<PropertyLine, store::vehicle_field::kEventHandlers.size()> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t field = store::vehicle_field::kEventHandlers[i];
        lines[i] = {store::kVehicleFields[field].name, field, Form::Bare, " = "};
    }
    return lines;
}();

// ---- CfgSounds and CfgMusic ----

inline constexpr PropertyLine kSoundLines[] = {
    {"sound", store::sound_field::kFileName, Form::SoundLevel, " = ", "1.000000",
     store::sound_field::kSoundLevel},
    {"name", store::sound_field::kInGameName, Form::Quoted, " = "},
    {"titles", store::sound_field::kTitles, Form::Braced},
};
inline constexpr PropertyLine kMusicLines[] = {
    {"sound", store::sound_field::kFileName, Form::Sound, " = ", "1.000000,1.000000"},
    {"name", store::sound_field::kInGameName, Form::Quoted, " = "},
};
// Sounds and music have no base class.
inline constexpr Heading kSoundHeading{"", {}};

// ---- CfgAmmo ----

inline constexpr std::string_view kAmmoOpening[] = {"", "class CfgAmmo", "{",
                                                    "    class Default{};", ""};

// Written before every ammunition entry, not once for the section.
inline constexpr std::string_view kAmmoBaseList[] = {
    "    class BulletSingle: Default {};",
    "    class BulletBurst: BulletSingle {};",
    "    class KozliceShell: BulletBurst {};",
    "    class Grenade: Default{};",
    "    class BulletSilencedSingle: BulletSingle {};",
    "    class BulletSilencedSingleW: BulletSilencedSingle {};",
    "    class BulletSilencedBurst: BulletBurst {};",
    "    class BulletSilencedBurstW: BulletSilencedBurst {};",
    "    class AT3: Default {};",
    "    class CarlGustav: AT3 {};",
    "    class Bullet7_6: BulletSingle {};",
    "    class Bullet7_6W: Bullet7_6 {};",
    "    class Shell: Default {};",
    "    class Shell73: Shell {};",
    "    class Shell105: Shell73 {};",
    "    class Shell120: Shell105 {};",
};

inline constexpr std::string_view kAmmoTypes[] = {
    "BulletSingle",
    "BulletBurst",
    "KozliceShell",
    "Grenade",
    "BulletSilencedSingle",
    "BulletSilencedSingleW",
    "BulletSilencedBurst",
    "BulletSilencedBurstW",
    "AT3",
    "CarlGustav",
    "Bullet7_6",
    "Bullet7_6W",
    "Shell73",
    "Shell105",
    "Shell120",
};
// Base class by ammunition type 0 to 14; the first two in capitals, unlike the base list.
inline constexpr std::string_view kAmmoBases[] = {
    "BULLETSINGLE",
    "BULLETBURST",
    "KozliceShell",
    "Grenade",
    "BulletSilencedSingle",
    "BulletSilencedSingleW",
    "BulletSilencedBurst",
    "BulletSilencedBurstW",
    "AT3",
    "CarlGustav",
    "Bullet7_6",
    "Bullet7_6W",
    "Shell73",
    "Shell105",
    "Shell120",
};
static_assert(std::size(kAmmoBases) == std::size(kAmmoTypes));
inline constexpr Heading kAmmoHeading{": ", kAmmoBases};

// Ammunition attributes whose written name differs from the field name.
struct WrittenName {
    std::string_view field;
    std::string_view written;
};
inline constexpr WrittenName kAmmoWrittenNames[] = {{"airLock", "Airlock"}};

// Every attribute in record order, its value in quotes.
inline constexpr auto kAmmoLines = [] {
    std::array<PropertyLine, store::kAmmoAttributes.size()> lines{};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string_view name = store::kAmmoAttributes[k];
        for (const WrittenName& w : kAmmoWrittenNames)
            if (w.field == name)
                name = w.written;
        lines[k] = {name, store::ammo_field::kFirstAttribute + k, Form::Quoted};
    }
    return lines;
}();

// ---- CfgWeapons ----

inline constexpr std::string_view kWeaponsOpening[] = {
    "",
    "class CfgWeapons",
    "{",
    "    class Default{};",
    "    class Gwn: Default{};",
    "    class Riffle: Gwn{};",
};

inline constexpr std::string_view kWeaponTypes[] = {
    "Rifle",       "Sniper Rifle", "Machine Gun",  "Grenade Launcher",
    "Tank Gun 73", "Tank Gun 105", "Tank Gun 120",
};
inline constexpr std::size_t kWeaponTypeCount = std::size(kWeaponTypes);
// Base class by weapon type 0 to 6.
inline constexpr std::string_view kWeaponBases[kWeaponTypeCount] = {
    "M16", "M21", "MachineGun7_6", "GrenadeLauncher", "Shell73", "Shell105", "Shell120",
};
inline constexpr Heading kWeaponHeading{":", kWeaponBases};

// Declarations of the weapon bases, each written once when any of its types is present.
struct WeaponTypeLine {
    std::string_view types;
    std::string_view line;
};
inline constexpr WeaponTypeLine kWeaponTypeLines[] = {
    {"0", "    class M16: Riffle {};"},
    {"1", "    class M21: Riffle {};"},
    {"2", "    class MachineGun7_6: Gwn {};"},
    {"2", "    class MachineGun7_6Manual: MachineGun7_6 {};"},
    {"3", "    class GrenadeLauncher: Default {};"},
    {"456", "    class Shell73: Default {};"},
    {"456", "    class Shell105: Shell73 {};"},
    {"456", "    class Shell120: Shell105 {};"},
};

// The weapon attribute lines in writing order, which is neither the record's order nor the
// page's list order. Four names are spelt unlike their fields: Autofire, Displayname,
// Displaynamemagazine and FlashSize.
namespace detail {
struct WeaponLineRow {
    std::string_view field;
    std::string_view written;
    Form form;
};
// clang-format off
inline constexpr WeaponLineRow kWeaponLineRows[] = {
    {"Ammo", "Ammo", Form::Quoted},
    {"AutoFire", "Autofire", Form::Bare},
    {"AutoReload", "AutoReload", Form::Bare},
    {"Burst", "Burst", Form::Bare},
    {"CanLock", "CanLock", Form::Bare},
    {"Count", "Count", Form::Bare},
    {"Dispersion", "Dispersion", Form::Bare},
    {"DisplayName", "Displayname", Form::Quoted},
    {"DisplayNameMagazine", "Displaynamemagazine", Form::Quoted},
    {"DistanceZoomMax", "DistanceZoomMax", Form::Bare},
    {"DistanceZoomMin", "DistanceZoomMin", Form::Bare},
    {"DrySound", "DrySound", Form::Sound},
    {"Flash", "Flash", Form::Quoted},
    {"Flashsize", "FlashSize", Form::Bare},
    {"InitSpeed", "InitSpeed", Form::Bare},
    {"MagazineReloadTime", "MagazineReloadTime", Form::Bare},
    {"Magazines", "Magazines", Form::QuotedItem},
    {"Model", "Model", Form::Quoted},
    {"ModelOptics", "ModelOptics", Form::Quoted},
    {"ModelSpecial", "ModelSpecial", Form::Quoted},
    {"Modes", "Modes", Form::QuotedItem},
    {"NameSound", "NameSound", Form::Quoted},
    {"Optics", "Optics", Form::Bare},
    {"OpticsZoomMin", "OpticsZoomMin", Form::Bare},
    {"OpticsZoomMax", "OpticsZoomMax", Form::Bare},
    {"Recoil", "Recoil", Form::Quoted},
    {"ReloadAction", "ReloadAction", Form::Quoted},
    {"ReloadSound", "ReloadSound", Form::Sound},
    {"ReloadMagazineSound", "ReloadMagazineSound", Form::Sound},
    {"ReloadTime", "ReloadTime", Form::Bare},
    {"ScopeWeapon", "ScopeWeapon", Form::Bare},
    {"ScopeMagazine", "ScopeMagazine", Form::Bare},
    {"Sound", "Sound", Form::Sound},
    {"SoundContinuous", "SoundContinuous", Form::Bare},
    {"Access", "Access", Form::Bare},
    {"ValueWeapon", "ValueWeapon", Form::Bare},
    {"ValueMagazine", "ValueMagazine", Form::Bare},
    {"Picture", "Picture", Form::Bare},
    {"uiPicture", "uiPicture", Form::Bare},
    {"Cursor", "Cursor", Form::Bare},
    {"CursorAim", "CursorAim", Form::Bare},
    {"ModelMagazine", "ModelMagazine", Form::Bare},
};
// clang-format on
} // namespace detail

// A weapon sound array has volume and speed 1.
inline constexpr std::string_view kWeaponSoundTail = "1,1";

// The record field of each line is found by name while compiling: a misspelt field name
// does not build.
inline constexpr auto kWeaponLines = []() consteval {
    std::array<PropertyLine, std::size(detail::kWeaponLineRows)> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& row = detail::kWeaponLineRows[i];
        lines[i] = {row.written, store::fieldIndex(store::kWeaponFields, row.field), row.form, "=",
                    row.form == Form::Sound ? kWeaponSoundTail : std::string_view{}};
    }
    return lines;
}
();
static_assert(kWeaponLines.size() == 42);

} // namespace quorvex::generator
