#include "app/editor_session.h"
#include "app/main_window.h"

#include "fake_services.h"
#include "temp_dir.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
              "Another copy of the program is already working in " +
                  QDir::currentPath().toStdString() +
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

// A lock that cannot be taken protects nothing: whatever stands in the lock file's place,
// the program refuses to start, says which folder and why, and touches no working file.
// A lock file left by a killed copy is a plain file, and is taken (above).
TEST_F(InstanceLockTest, ALockThatCannotBeTakenKeepsTheProgramFromStarting) {
    struct Case {
        const char* what;
        std::function<void(const std::string& lock)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& lock) { std::filesystem::create_directory(lock); },
         "Is a directory"},
#ifndef _WIN32 // mingw-w64's C++ library makes no links
        {"a link to nowhere",
         [](const std::string& lock) { std::filesystem::create_symlink("gone", lock); },
         "symbolic link"},
        {"a link to a file",
         [this](const std::string& lock) {
             writeBytes(dir.file("elsewhere"), "");
             std::filesystem::create_symlink(dir.file("elsewhere"), lock);
         },
         "symbolic link"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lock = dir.file(EditorSession::kLockName);
        std::filesystem::remove_all(lock);
        c.make(lock);
        writeBytes(dir.file("CfgInfoTemp.DAT"), "earlier run");
        FakeServices services;
        EXPECT_FALSE(EditorSession::open(services));
        ASSERT_EQ(services.messages.size(), 1);
        const std::string message = services.messages[0].toStdString();
        EXPECT_NE(message.find(QDir::currentPath().toStdString()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(readBytes(dir.file("CfgInfoTemp.DAT")), "earlier run");
        EXPECT_FALSE(std::filesystem::exists(dir.file("CfgMusicTemp.DAT")));
    }
}

// A write past the system's file-size limit fails like a write to a full disk: the action
// ends with the error report and the program goes on, with what was stored before. Run in a
// process of its own, since the system's default for that case ends the process. Windows
// has no file-size limit.
#ifndef _WIN32
TEST_F(InstanceLockTest, AWritePastTheFileSizeLimitIsReportedAndTheProgramGoesOn) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each step's failure is an exit code of its own, for the parent to name.
        ::signal(SIGXFSZ, SIG_DFL);
        FakeServices services;
        auto session = EditorSession::open(services);
        if (!session)
            ::_exit(10);
        quorvex::app::TForm1& window = session->mainWindow();
        window.FormActivate();
        const rlimit limit{3 * 1280, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(11);
        window.findChild<QCheckBox*>(QStringLiteral("CheckBox10"))->click();
        for (int add = 0; add < 5; ++add) {
            for (const char* box : {"Edit6", "Edit17", "Edit8", "Edit9"})
                window.findChild<QLineEdit*>(QString::fromLatin1(box))
                    ->setText(QStringLiteral("s%1").arg(add));
            window.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        }
        // Three records fit; the fourth and fifth Add are refused with the system's reason.
        if (services.errors.size() != 2 || !services.errors[0].contains("CfgInfoTemp.DAT") ||
            !services.errors[0].contains(QString::fromUtf8(std::strerror(EFBIG))))
            ::_exit(12);
        if (window.findChild<QListWidget*>(QStringLiteral("ListBox1"))->count() != 3 ||
            std::filesystem::file_size(dir.file("CfgInfoTemp.DAT")) != 3 * 1280)
            ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "exit status " << WEXITSTATUS(status);
}
#endif
