// CfgAmmo and CfgWeapons: each entry's base class is chosen by the number in its type field.
// The weapon section declares only the bases of the types present, so its records are read
// twice: once for the types, once to write each weapon as it is read.

#include "sections.h"

#include "entry_type.h"
#include "generated_text.h"
#include "property_lines.h"
#include "section_tables.h"
#include "typed_section.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex::generator {

namespace {
constexpr std::size_t kAmmoName = store::ammo_field::kEntryName;
constexpr std::size_t kAmmoType = store::ammo_field::kEntryType;
constexpr std::size_t kWeaponName = store::weapon_field::kEntryName;
constexpr std::size_t kWeaponType = store::weapon_field::kEntryType;

// The lines written before every entry: an empty line, the base list and an empty line,
// made once for the section.
struct AmmoBaseLines {
    std::string text;
    std::uint32_t count = 0;

    AmmoBaseLines() {
        const auto add = [this](std::string_view line) {
            text.append(line).append(store::kLineEnd);
            ++count;
        };
        add("");
        for (std::string_view line : kAmmoBaseList)
            add(line);
        add("");
    }
};

void writeAmmo(const store::Record& r, const AmmoBaseLines& before, const PropertyLines& properties,
               GeneratedText& out) {
    out.beginEntry(Section::Ammo, r.text(kAmmoName));
    out.madeLines(before.text, before.count);
    const int type = entryTypeNumber(r.text(kAmmoType));
    if (type >= 0 && static_cast<std::size_t>(type) < kAmmoHeading.bases.size())
        out.from(kAmmoName).line(
            {kEntryHeading, r.text(kAmmoName), kAmmoHeading.join, kAmmoHeading.bases[type]});
    out.line(kEntryOpen);
    properties.write(out, r);
    out.line(kEntryClose);
}

// A weapon's type, if it is one of the list's.
std::optional<std::size_t> weaponType(const store::Record& r) {
    const int type = entryTypeNumber(r.text(kWeaponType));
    if (type < 0 || static_cast<std::size_t>(type) >= kWeaponTypeCount)
        return std::nullopt;
    return static_cast<std::size_t>(type);
}
} // namespace

void writeCfgAmmo(const RecordSource& records, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kAmmoOpening)
        out.line(line);
    const AmmoBaseLines before;
    const PropertyLines properties(kPropertyIndent, kAmmoLines, PropertyLines::Empty::Skipped);
    records([&](const store::Record& r) { writeAmmo(r, before, properties, out); });
    out.line(kSectionClose);
    out.line("");
}

void writeCfgWeapons(const RecordSource& records, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kWeaponsOpening)
        out.line(line);

    const PropertyLines properties(kPropertyIndent, kWeaponLines, PropertyLines::Empty::Skipped);
    writeTypedSection<kWeaponTypeCount>(
        records, out, weaponType,
        [](const std::bitset<kWeaponTypeCount>& present, GeneratedText& heading) {
            for (const WeaponTypeLine& t : kWeaponTypeLines) {
                bool any = false;
                for (char type : t.types)
                    any = any || present[static_cast<std::size_t>(type - '0')];
                if (any)
                    heading.line(t.line);
            }
            heading.line("");
        },
        [&properties] {
            // A type outside the list keeps the base of the weapon written before it.
            return [&properties, base = std::string_view{}](const store::Record& r,
                                                            GeneratedText& to) mutable {
                if (const auto type = weaponType(r))
                    base = kWeaponHeading.bases[*type];
                to.beginEntry(Section::Weapons, r.text(kWeaponName));
                to.from(kWeaponName)
                    .line({kEntryHeading, r.text(kWeaponName), kWeaponHeading.join, base});
                to.line(kEntryOpen);
                properties.write(to, r);
                to.line(kEntryClose);
            };
        });
    out.line(kSectionClose);
    out.line("");
}

void writeCfgAmmo(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgAmmo(fileRecords(paths, store::WorkingFile::Ammo), out);
}

void writeCfgWeapons(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgWeapons(fileRecords(paths, store::WorkingFile::Weapons), out);
}

} // namespace quorvex::generator
