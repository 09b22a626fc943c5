/*
 * Answers questions about the attribute table and turns its rows into display text. Names come
 * from the record layouts and descriptions from the rows of attributes(); findAttribute joins the
 * two by group and exact name. The remaining functions work on a single row's line template or
 * value form and keep no state.
 */
#include "attribute_reference.h"

#include "store/record_layouts.h"

#include <algorithm>

namespace quorvex::reference {

std::vector<std::string_view> groupNames(Group group) {
    using namespace store;
    // The views point into the layout tables; no characters are copied.
    std::vector<std::string_view> names;
    switch (group) {
    case Group::AmmoAttributes:
        names.assign(kAmmoAttributes.begin(), kAmmoAttributes.end());
        break;
    case Group::WeaponAttributes:
        for (const AttributeItem& item : kWeaponAttributeList)
            names.push_back(item.item);
        break;
    case Group::ModelBoxes:
        for (const FieldSpec& field : kModelFields)
            names.push_back(field.name);
        break;
    case Group::VehicleAttributes:
        names.assign(kVehicleAttributes.begin(), kVehicleAttributes.end());
        break;
    case Group::VehicleEventHandlers:
        // The handler fields lie between the name and the type code.
        for (const FieldSpec& field : kVehicleFields) {
            // This break leaves the loop, not the switch, so fields from EntryType onward are
            // never listed.
            if (field.name == "EntryType")
                break;
            if (field.name != "EntryName")
                names.push_back(field.name);
        }
        break;
    case Group::MusicBoxes:
        // A music record keeps its level and titles empty; the page has no box for them.
        for (std::size_t i = 0; i < kSoundFields.size(); ++i)
            if (i != sound_field::kSoundLevel && i != sound_field::kTitles)
                names.push_back(kSoundFields[i].name);
        break;
    case Group::SoundBoxes:
        for (const FieldSpec& field : kSoundFields)
            names.push_back(field.name);
        break;
    }
    return names;
}

const Attribute* findAttribute(Group group, std::string_view name) {
    const auto rows = attributes();
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Attribute& a) {
        return a.group == group && a.name == name;
    });
    // The pointer leads into the shared table; if two rows matched, the first would win.
    return it == rows.end() ? nullptr : &*it;
}

std::string_view attributeSummary(Group group, std::string_view name) {
    const Attribute* row = findAttribute(group, name);
    return row ? row->summary : std::string_view{};
}

std::string writtenLine(const Attribute& attribute, std::string_view value) {
    // The line must contain a '$'. With value 5, "Count=$" splits into "Count=" and an empty tail,
    // giving "Count=5".
    const std::string_view line = attribute.line;
    const std::size_t mark = line.find('$');
    std::string out(line.substr(0, mark));
    out += value;
    out += line.substr(mark + 1);
    return out;
}

std::string_view writtenName(const Attribute& attribute) {
    const std::string_view line = attribute.line;
    // Stops at whichever of '=', '[' or blank comes first: "Magazines[]=" yields "Magazines". A
    // line with none of them is returned whole.
    return line.substr(0, line.find_first_of("=[ "));
}

bool writtenAsPlainValue(const Attribute& attribute) {
    const bool gameWantsMore =
        attribute.form == ValueForm::Array || attribute.form == ValueForm::Block;
    // Brackets in the line mean it already writes a list, so an Array row with "[]" gives false.
    return gameWantsMore && attribute.line.find("[]") == std::string_view::npos;
}

std::string_view formName(ValueForm form) {
    switch (form) {
    case ValueForm::Number:
        return "number";
    case ValueForm::TrueFalse:
        return "1 or 0";
    case ValueForm::Text:
        return "text";
    case ValueForm::Path:
        return "path";
    case ValueForm::ClassName:
        return "class name";
    case ValueForm::DefineName:
        return "number with a #define name";
    case ValueForm::Array:
        return "array";
    case ValueForm::Block:
        return "class of entries";
    case ValueForm::Script:
        return "script in quotes";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

} // namespace quorvex::reference
