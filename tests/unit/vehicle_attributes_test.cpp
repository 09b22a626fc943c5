// Every item of the vehicle page's attribute list reaches its own field, and only that one:
// described, shown, assigned, generated and cleared, for all 116 attributes.

#include "editors/dialogs.h"
#include "editors/vehicle_page.h"
#include "generator/generation_run.h"
#include "reference/attribute_reference.h"
#include "store/record_layouts.h"
#include "store/text_file.h"

#include "temp_dir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quorvex;

namespace {
// A single test drives a real vehicle page through its widgets and follows a value to the label,
// the record file and the generated config. YesDialogs answers confirmations with yes and keeps
// what it was told, so nothing waits for a user and error reports can be looked for at the end.
// One vehicle is added and selected first. Each pass of the loop then picks an attribute, saves a
// value and blanks it again, because the next pass expects the other attribute fields to be empty.
class YesDialogs : public editors::Dialogs {
public:
    QStringList said;
    void message(const QString& text) override { said << text; }
    bool confirm(const QString& question) override {
        said << question;
        return true;
    }
    void errorReport(const QString& text) override { said << QStringLiteral("error ") + text; }
};

template <class T> T* control(QWidget& panel, const char* name) {
    auto* found = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Vehicles is the one section ticked, so a line found in the result cannot have come from the
// records of another section.
std::string generatedVehicles(const store::WorkingPaths& paths) {
    generator::GenerationInput in;
    in.ticked[static_cast<std::size_t>(generator::Section::Vehicles)] = true;
    store::StringSink sink;
    generator::writeConfig(in, paths, sink);
    return sink.text();
}
} // namespace

TEST(VehicleAttributes, EachItemShowsAssignsGeneratesAndClearsItsOwnField) {
    TempDir dir;
    store::WorkingPaths paths(dir.path());
    paths.createAll();
    YesDialogs dialogs;
    QWidget panel;
    editors::VehiclePage page(&panel, dialogs, paths);
    auto* name = control<QLineEdit>(panel, "Edit16");
    auto* type = control<QComboBox>(panel, "ComboBox3");
    auto* vehicles = control<QListWidget>(panel, "ListBox7");
    auto* attributes = control<QListWidget>(panel, "ListBox8");
    auto* value = control<QLineEdit>(panel, "Edit20");
    auto* shown = control<QLabel>(panel, "Label33");
    // Stops the test on a mismatch, since the loop uses the row number as an index into
    // kVehicleAttributes.
    ASSERT_EQ(attributes->count(), static_cast<int>(store::kVehicleAttributes.size()));

    name->setText(QStringLiteral("Tank1"));
    type->setCurrentIndex(2);
    page.Button13Click();
    vehicles->setCurrentRow(0);
    page.ListBox7Click();

    const store::RecordFile file = paths.recordFile(store::WorkingFile::Vehicles);
    const auto& layout = store::TVehicleRec();
    for (int k = 0; k < attributes->count(); ++k) {
        const std::string field(store::kVehicleAttributes[static_cast<std::size_t>(k)]);
        SCOPED_TRACE(field);
        EXPECT_EQ(attributes->item(k)->text().toStdString(), field);
        // The value differs per row (v0, v1, v2), so text that landed in another row's field
        // cannot pass for this one.
        const std::string assigned = QStringLiteral("v%1").arg(k).toStdString();

        attributes->setCurrentRow(k);
        page.ListBox8Click();
        EXPECT_EQ(shown->text(), QStringLiteral("[No value assigned to attribute]"));
        // The item's description is its tooltip and, once picked, the list's status tip.
        const auto summary =
            reference::attributeSummary(reference::Group::VehicleAttributes, field);
        EXPECT_FALSE(summary.empty());
        EXPECT_EQ(attributes->item(k)->toolTip().toStdString(), summary);
        EXPECT_EQ(attributes->statusTip(), attributes->item(k)->toolTip());
        value->setText(QString::fromStdString(assigned));
        page.BitBtn1Click();

        // Exactly this field holds the value.
        const auto record = file.readAt(0);
        // Starts at the first attribute because the fields before it are outside this check. A
        // field other than the current one must read as empty.
        for (std::size_t f = store::vehicle_field::kFirstAttribute; f < layout.fieldCount(); ++f)
            EXPECT_EQ(record.text(f), layout.field(f).name == field ? assigned : "")
                << layout.field(f).name;
        page.ListBox8Click();
        EXPECT_EQ(shown->text().toStdString(), assigned);
        // The line break and indentation in front keep a longer name that ends in this one from
        // matching.
        const std::string line = std::string("\r\n        ")
                                     .append(field)
                                     .append("=\"")
                                     .append(assigned)
                                     .append("\";\r\n");
        EXPECT_NE(generatedVehicles(paths).find(line), std::string::npos);

        value->setText(QStringLiteral(" "));
        page.BitBtn1Click();
        EXPECT_EQ(file.readAt(0).text(field), "");
        // Searches without a value, so even a line with empty quotes would fail.
        EXPECT_EQ(generatedVehicles(paths).find(field + "=\""), std::string::npos);
    }
    // Matches the word anywhere, so it catches the prefix added by errorReport and also ordinary
    // messages that contain it.
    EXPECT_EQ(dialogs.said.filter(QStringLiteral("error")), QStringList());
}
