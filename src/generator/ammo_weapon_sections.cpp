// CfgAmmo and CfgWeapons: each entry's base class is chosen by the number in its type field.
// The weapon section declares only the bases of the types present, so its file is read
// twice: once for the types, once to write each weapon as it is read.

#include "sections.h"

#include "entry_type.h"
#include "generated_text.h"
#include "line_pieces.h"
#include "store/record_layouts.h"
#include "types_present.h"
#include "weapon_lines.h"

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

namespace quorvex::generator {

namespace {
using store::fieldIndex;
using store::kAmmoFields;
using store::kWeaponFields;

constexpr std::size_t kAmmoName = store::ammo_field::kEntryName;
constexpr std::size_t kAmmoType = store::ammo_field::kEntryType;
constexpr std::size_t kWeaponName = store::weapon_field::kEntryName;
constexpr std::size_t kWeaponType = store::weapon_field::kEntryType;
constexpr std::size_t kFirstAmmoAttribute = store::ammo_field::kFirstAttribute;

// The record field of each weapon line; a misspelt field name does not build.
consteval std::array<std::size_t, kWeaponLines.size()> weaponLineFields() {
    std::array<std::size_t, kWeaponLines.size()> fields{};
    for (std::size_t i = 0; i < kWeaponLines.size(); ++i)
        fields[i] = fieldIndex(kWeaponFields, kWeaponLines[i].field);
    return fields;
}
constexpr auto kWeaponLineFields = weaponLineFields();

constexpr std::string_view kAmmoOpening[] = {"", "class CfgAmmo", "{", "    class Default{};", ""};

// Written before every ammunition entry, not once for the section.
constexpr std::string_view kAmmoBaseList[] = {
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

// Heading suffix by ammunition type 0 to 14; the first two in capitals, unlike the bases.
constexpr std::string_view kAmmoSuffix[] = {
    ": BULLETSINGLE",
    ": BULLETBURST",
    ": KozliceShell",
    ": Grenade",
    ": BulletSilencedSingle",
    ": BulletSilencedSingleW",
    ": BulletSilencedBurst",
    ": BulletSilencedBurstW",
    ": AT3",
    ": CarlGustav",
    ": Bullet7_6",
    ": Bullet7_6W",
    ": Shell73",
    ": Shell105",
    ": Shell120",
};
static_assert(std::size(kAmmoSuffix) == 15);

// Ammunition attributes whose written name differs from the field name.
struct WrittenName {
    std::string_view field;
    std::string_view written;
};
constexpr WrittenName kAmmoWrittenNames[] = {{"airLock", "Airlock"}};

std::string_view writtenAmmoName(std::string_view field) {
    for (const WrittenName& w : kAmmoWrittenNames)
        if (w.field == field)
            return w.written;
    return field;
}

constexpr std::string_view kWeaponsOpening[] = {
    "",
    "class CfgWeapons",
    "{",
    "    class Default{};",
    "    class Gwn: Default{};",
    "    class Riffle: Gwn{};",
};

constexpr std::size_t kWeaponTypeCount = 7;

// Base class by weapon type 0 to 6.
constexpr std::string_view kWeaponBase[kWeaponTypeCount] = {
    "M16", "M21", "MachineGun7_6", "GrenadeLauncher", "Shell73", "Shell105", "Shell120",
};

// Declarations of the weapon bases, each written once when any of its types is present.
struct WeaponTypeLine {
    std::string_view types;
    std::string_view line;
};
constexpr WeaponTypeLine kWeaponTypeLines[] = {
    {"0", "    class M16: Riffle {};"},
    {"1", "    class M21: Riffle {};"},
    {"2", "    class MachineGun7_6: Gwn {};"},
    {"2", "    class MachineGun7_6Manual: MachineGun7_6 {};"},
    {"3", "    class GrenadeLauncher: Default {};"},
    {"456", "    class Shell73: Default {};"},
    {"456", "    class Shell105: Shell73 {};"},
    {"456", "    class Shell120: Shell105 {};"},
};

std::string_view closingText(Closing closing) {
    switch (closing) {
    case Closing::Quoted:
        return "\";";
    case Closing::Bare:
        return ";";
    case Closing::Sound:
        return "\",1,1};";
    case Closing::List:
        return "\"};";
    }
    return {};
}

void writeAmmo(const store::Record& r, GeneratedText& out) {
    out.beginEntry(Section::Ammo, r.text(kAmmoName));
    out.line("");
    for (std::string_view line : kAmmoBaseList)
        out.line(line);
    out.line("");
    const int type = entryTypeNumber(r.text(kAmmoType));
    if (type >= 0 && static_cast<std::size_t>(type) < std::size(kAmmoSuffix))
        out.from(kAmmoName).line(cat({"    class ", r.text(kAmmoName), kAmmoSuffix[type]}));
    out.line("    {");
    for (std::size_t f = kFirstAmmoAttribute; f < kAmmoFields.size(); ++f)
        if (const auto value = r.text(f); !value.empty())
            out.from(f).line(
                cat({"        ", writtenAmmoName(kAmmoFields[f].name), "=\"", value, "\";"}));
    out.line("    };");
}

// A weapon's type, if it is one of the list's.
std::optional<std::size_t> weaponType(const store::Record& r) {
    const int type = entryTypeNumber(r.text(kWeaponType));
    if (type < 0 || static_cast<std::size_t>(type) >= kWeaponTypeCount)
        return std::nullopt;
    return static_cast<std::size_t>(type);
}
} // namespace

void writeCfgAmmo(const store::WorkingPaths& paths, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kAmmoOpening)
        out.line(line);
    paths.recordFile(store::WorkingFile::Ammo).forEach([&](const store::Record& r) {
        writeAmmo(r, out);
    });
    out.line("};");
    out.line("");
}

void writeCfgWeapons(const store::WorkingPaths& paths, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kWeaponsOpening)
        out.line(line);
    const auto file = paths.recordFile(store::WorkingFile::Weapons);

    const auto present = typesPresent<kWeaponTypeCount>(file, weaponType);
    for (const WeaponTypeLine& t : kWeaponTypeLines) {
        bool any = false;
        for (char type : t.types)
            any = any || present[static_cast<std::size_t>(type - '0')];
        if (any)
            out.line(t.line);
    }
    out.line("");

    // A type outside the list keeps the base of the weapon written before it.
    std::string_view base;
    file.forEach([&](const store::Record& r) {
        if (const auto type = weaponType(r))
            base = kWeaponBase[*type];
        out.beginEntry(Section::Weapons, r.text(kWeaponName));
        out.from(kWeaponName).line(cat({"    class ", r.text(kWeaponName), ":", base}));
        out.line("    {");
        for (std::size_t i = 0; i < kWeaponLines.size(); ++i)
            if (const auto value = r.text(kWeaponLineFields[i]); !value.empty())
                out.from(kWeaponLineFields[i])
                    .line(cat({"        ", kWeaponLines[i].opening, value,
                               closingText(kWeaponLines[i].closing)}));
        out.line("    };");
    });
    out.line("};");
    out.line("");
}

} // namespace quorvex::generator
