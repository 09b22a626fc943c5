#include "app/main_window.h"

#include "fake_services.h"
#include "temp_dir.h"

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {
// A main window made in a directory of its own, as the program makes it at start-up.
class LineBoxesTest : public ::testing::Test {
protected:
    TempDir dir;
    QString previous = QDir::currentPath();
    FakeServices services;
    std::unique_ptr<quorvex::app::TForm1> window;

    void SetUp() override {
        QDir::setCurrent(QString::fromStdString(dir.path()));
        window = std::make_unique<quorvex::app::TForm1>(services);
    }
    void TearDown() override {
        window.reset();
        QDir::setCurrent(previous);
    }

    QList<QLineEdit*> boxes() const {
        const auto all = window->findChildren<QLineEdit*>();
        EXPECT_GE(all.size(), 6 + 5 + 3) << "the header boxes and those of the sound pages";
        return all;
    }
};
} // namespace

// Every box of every page takes any length of text, whole: beyond Qt's default of 32767
// characters, too.
TEST_F(LineBoxesTest, EveryBoxTakesTextOfAnyLength) {
    const QString longText = QString(40000, QLatin1Char('x')) + QStringLiteral("end");
    for (QLineEdit* box : boxes()) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->selectAll();
        box->insert(longText);
        EXPECT_EQ(box->text(), longText);
    }
}
