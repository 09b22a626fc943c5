#include "app/editor_session.h"
#include "app/main_window.h"

#include "fake_services.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using quorvex::app::EditorSession;

namespace {
// Runs the test in its own directory, as the program runs in its start-up directory.
class InstanceLockTest : public ::testing::Test {
protected:
    TempDir dir;
    QString previous = QDir::currentPath();
    void SetUp() override { QDir::setCurrent(QString::fromStdString(dir.path())); }
    void TearDown() override { QDir::setCurrent(previous); }
};
} // namespace

TEST_F(InstanceLockTest, ASecondCopyInTheSameDirectoryIsRefusedBeforeTouchingAnyFile) {
    FakeServices first, second;
    auto running = EditorSession::open(first);
    ASSERT_TRUE(running);
    running->mainWindow().FormActivate();
    std::filesystem::resize_file(dir.file("CfgInfoTemp.DAT"), 1280);

    EXPECT_FALSE(EditorSession::open(second));
    ASSERT_EQ(second.messages.size(), 1);
    EXPECT_EQ(second.messages[0].toStdString(),
              "Another copy of the program is already working in " + dir.path() +
                  ". It keeps its entries in the working files there, so this copy will "
                  "not start.");
    EXPECT_EQ(std::filesystem::file_size(dir.file("CfgInfoTemp.DAT")), 1280u);

    // Once the first copy has gone, a new one starts; the lock file goes with the copy.
    running.reset();
    EXPECT_FALSE(std::filesystem::exists(dir.file(EditorSession::kLockName)));
    EXPECT_TRUE(EditorSession::open(second));
}

// The lock belongs to the running process, not to the file: whatever a run that has
// ended left in the lock file, the next start takes it.
TEST_F(InstanceLockTest, ALeftoverLockFileIsTaken) {
    const std::string host = QSysInfo::machineHostName().toStdString();
    const std::string self = std::to_string(QCoreApplication::applicationPid());
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"damaged", std::string("\0\xff\x01garbage\n", 11)},
        {"from another machine", self + "\nquorvex\nother-machine\n"},
        {"from a process that has ended", "999999999\nquorvex\n" + host + "\n"},
        // Its process number now belongs to a running copy of the program (this test
        // stands in for it) that works in another folder.
        {"naming a running copy", self + "\nunit_tests\n" + host + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir.file(EditorSession::kLockName), c.bytes);
        FakeServices services;
        EXPECT_TRUE(EditorSession::open(services));
        EXPECT_TRUE(services.messages.isEmpty());
    }
}
