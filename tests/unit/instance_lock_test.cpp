#include "app/editor_session.h"
#include "app/main_window.h"

#include "fake_services.h"
#include "temp_dir.h"

#include <QDir>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <filesystem>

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
    EXPECT_TRUE(second.messages[0].contains(QString::fromStdString(dir.path())));
    EXPECT_EQ(std::filesystem::file_size(dir.file("CfgInfoTemp.DAT")), 1280u);

    // Once the first copy has gone, a new one starts.
    running.reset();
    EXPECT_TRUE(EditorSession::open(second));
}

TEST_F(InstanceLockTest, ALockLeftByADeadProcessIsTakenOver) {
    // The lock file of a process that no longer runs.
    writeBytes(dir.file(EditorSession::kLockName),
               "999999999\nquorvex\n" + QSysInfo::machineHostName().toStdString() + "\n");
    FakeServices services;
    EXPECT_TRUE(EditorSession::open(services));
    EXPECT_TRUE(services.messages.isEmpty());
}
