// CfgModels and CfgVehicles. The vehicle section first declares the game's base classes
// that its entries derive from, chosen by the vehicle types present.

#include "sections.h"

#include "generated_text.h"
#include "property_lines.h"
#include "section_tables.h"
#include "typed_section.h"

#include <bitset>
#include <optional>
#include <string_view>

namespace quorvex::generator {

namespace {
using store::vehicle_field::kEventHandlers;
constexpr std::size_t kModelName = store::model_field::kEntryName;
constexpr std::size_t kVehicleName = store::vehicle_field::kEntryName;
constexpr std::size_t kVehicleType = store::vehicle_field::kEntryType;

// Goes through groups letter by letter, so the order of the letters, not of the table, decides
// which group comes first; an empty string writes nothing.
void writeChain(std::string_view groups, store::LineSink& out) {
    for (char group : groups)
        for (const ChainLine& c : kChainLines)
            if (c.group == group)
                out.line(c.line);
}

// The type a vehicle's type field names: exactly one of the texts "0" to "5".
std::optional<std::size_t> vehicleType(std::string_view text) {
    // The test against '0' comes before the cast, since a negative difference would become a huge
    // size_t. Texts such as "" and "12" fail on length, "7" fails below on the type count.
    if (text.size() != 1 || text[0] < '0')
        return std::nullopt;
    const auto type = static_cast<std::size_t>(text[0] - '0');
    if (type >= kVehicleTypeCount)
        return std::nullopt;
    return type;
}

// The vehicle's attribute lines and its event handler lines.
struct VehicleLines {
    PropertyLines attributes{kPropertyIndent, kVehicleLines, PropertyLines::Empty::Skipped};
    PropertyLines handlers{kPropertyIndent, kEventHandlerLines, PropertyLines::Empty::Skipped};
};

void writeVehicle(const store::Record& r, const VehicleLines& lines, GeneratedText& out) {
    out.beginEntry(Section::Vehicles, r.text(kVehicleName));
    out.line("");
    if (const auto type = vehicleType(r.text(kVehicleType)))
        out.from(kVehicleName)
            .line({kEntryHeading, r.text(kVehicleName), kVehicleHeading.join,
                   kVehicleHeading.bases[*type]});
    out.line(kEntryOpen);
    lines.attributes.write(out, r);
    // One handler with text is enough to open the block, and those without text are then skipped.
    // With all of them empty, the block is left out whole.
    bool anyHandler = false;
    for (std::size_t handler : kEventHandlers)
        anyHandler = anyHandler || !r.text(handler).empty();
    if (anyHandler) {
        for (std::string_view line : kEventHandlersOpening)
            out.line(line);
        lines.handlers.write(out, r);
        out.line(kEventHandlersClosing);
    }
    out.line(kEntryClose);
}
} // namespace

void writeCfgModels(const RecordSource& records, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kModelsOpening)
        out.line(line);
    // Model properties ask for empty fields to be written, where vehicle attributes and handlers
    // ask for them to be skipped.
    const PropertyLines properties(kPropertyIndent, kModelLines, PropertyLines::Empty::Written);
    records([&](const store::Record& r) {
        out.beginEntry(Section::Models, r.text(kModelName));
        out.from(kModelName)
            .line({kEntryHeading, r.text(kModelName), kModelHeading.join, kModelHeading.bases[0]});
        out.line(kEntryOpen);
        properties.write(out, r);
        out.line(kEntryClose);
    });
    out.line(kSectionClose);
}

void writeCfgVehicles(const RecordSource& records, store::LineSink& sink) {
    std::optional<GeneratedText> own;
    GeneratedText& out = GeneratedText::of(sink, own);
    for (std::string_view line : kVehiclesOpening)
        out.line(line);

    const VehicleLines lines;
    // The heading depends on the types of all vehicles yet stands before them, so three callables
    // go in: one reads a record's type, one writes the heading from the set of types found, one
    // makes an entry writer.
    writeTypedSection<kVehicleTypeCount>(
        records, out, [](const store::Record& r) { return vehicleType(r.text(kVehicleType)); },
        [](const std::bitset<kVehicleTypeCount>& present, GeneratedText& heading) {
            for (const TypeLine& t : kVehicleTypeLines)
                if (present[t.type])
                    heading.line(t.line);
            // Bits 1 to 4 choose one of 16 rows; types 0 and 5 do not count here. Types 0, 2 and 3
            // give 13, shifted to row 6; type 5 alone gives 32, shifted to 16 and masked to row 0.
            writeChain(kChainRows[(present.to_ulong() >> 1) & 0xF].groups, heading);
            heading.line("");
        },
        [&lines] {
            // Entry writers share lines by reference, so none may be kept after this function
            // returns.
            return [&lines](const store::Record& r, GeneratedText& to) {
                writeVehicle(r, lines, to);
            };
        });
    out.line(kSectionClose);
    out.line("");
}

void writeCfgModels(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgModels(fileRecords(paths, store::WorkingFile::Models), out);
}

void writeCfgVehicles(const store::WorkingPaths& paths, store::LineSink& out) {
    writeCfgVehicles(fileRecords(paths, store::WorkingFile::Vehicles), out);
}

} // namespace quorvex::generator
