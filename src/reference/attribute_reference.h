#pragma once

// What each attribute and box of the section pages means in the game, how the generated
// text writes it, and an example. One table serves the help reference (generated from it
// while building) and the pages' tooltips, so the two cannot tell different stories.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::reference {

// Where a row's name is shown: one of the three attribute lists, or the boxes of a page.
enum class Group {
    AmmoAttributes,       // CfgAmmo page, ListBox6
    WeaponAttributes,     // CfgWeapons page, ListBox4
    ModelBoxes,           // CfgModels page, the fields of TModelRec
    VehicleAttributes,    // CfgVehicles page, ListBox8
    VehicleEventHandlers, // CfgVehicles page, the five handler boxes
    MusicBoxes,           // CfgMusic page, the fields a music record uses
    SoundBoxes,           // CfgSounds page, the fields of TSoundRec
};
inline constexpr Group kGroups[] = {
    Group::AmmoAttributes,    Group::WeaponAttributes,     Group::ModelBoxes,
    Group::VehicleAttributes, Group::VehicleEventHandlers, Group::MusicBoxes,
    Group::SoundBoxes,
};

// The kind of value the game expects for the entry.
enum class ValueForm {
    Number,     // a number, or a sum such as 2+8+16
    TrueFalse,  // 1 or 0 (true or false where the #define block is written and the line is bare)
    Text,       // free text, or one of a fixed set of words
    Path,       // a file inside an add-on or the game
    ClassName,  // the name of another class (ammunition, action, soldier, recoil ...)
    DefineName, // a number that the #define block gives a name to
    Array,      // a list in braces
    Block,      // a class of its own holding further entries
    Script,     // script commands run by an event handler
};

struct Attribute {
    Group group;
    std::string_view name; // the list item exactly as the page shows it, or a box's field
    std::string_view box;  // caption of the box it is typed into; empty for list items
    std::string_view line; // the generated line after its indentation; '$' marks the value
    ValueForm form;
    std::string_view summary; // one line: what it does in the game
    std::string_view detail;  // more to say, or empty
    std::string_view example; // a value as typed into the page (for an Array or Block that
                              // this page cannot write as such: the game's own form)
};

// Every row, in no particular order; a group's order is its page's, see groupNames.
std::span<const Attribute> attributes();

// The names a group shows, in the page's order, taken from the record layouts.
std::vector<std::string_view> groupNames(Group group);

// The row for a name exactly as the page shows it ("AutoFire " with its blank); null when
// the group has no such name.
const Attribute* findAttribute(Group group, std::string_view name);

// The one-line description for a tooltip or status tip; empty when there is no row.
std::string_view attributeSummary(Group group, std::string_view name);

// The generated line with `value` in its place.
std::string writtenLine(const Attribute& attribute, std::string_view value);

// The name as the generated line spells it: the line's first word ("Airlock" for airLock).
std::string_view writtenName(const Attribute& attribute);

// True when the game expects an array or a class but the line gives it one quoted value.
bool writtenAsPlainValue(const Attribute& attribute);

std::string_view formName(ValueForm form);

} // namespace quorvex::reference
