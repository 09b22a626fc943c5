/*
 * Starts a second process that takes the directory lock and keeps it until killed, so its
 * DirectoryLock destructor never runs. On Windows the program runs itself again and the new
 * process reports through a marker file; elsewhere a forked child reports one byte through a pipe.
 * The constructor waits for that report, and process_ stays -1 unless a process was started.
 */
#include "lock_holder.h"

#include "store/directory_lock.h"

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using quorvex::store::DirectoryLock;

#ifdef _WIN32

// The new process says it holds the lock by making a file beside the lock file.
namespace {
std::string heldMark(const std::string& path) {
    return path + ".held";
}
} // namespace

int holdLockUntilKilled(const char* path) {
    DirectoryLock lock(path);
    if (lock.take() != DirectoryLock::Result::Taken)
        return 1;
    // Made only after take() succeeds, since the parent reads the file's existence as proof of the
    // lock.
    std::ofstream(heldMark(path)) << "held";
    for (;;)
        ::Sleep(INFINITE);
}

LockHolder::LockHolder(const std::string& path) {
    wchar_t self[MAX_PATH];
    if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return;
    std::wstring command = L"\"" + std::wstring(self) + L"\" --hold-lock \"" +
                           std::filesystem::path(path).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return;
    ::CloseHandle(started.hThread);
    process_ = reinterpret_cast<long long>(started.hProcess);
    // Up to half a minute: Wine may be slow to start a process.
    for (int wait = 0; wait < 3000; ++wait) {
        if (std::filesystem::exists(heldMark(path))) {
            holding_ = true;
            return;
        }
        // Also the pause between looks: 3000 waits of 10 ms make 30 s. A process that could not
        // take the lock exits with 1 and ends the wait early.
        if (::WaitForSingleObject(started.hProcess, 10) == WAIT_OBJECT_0)
            return;
    }
}

void LockHolder::kill() {
    if (process_ == -1)
        return;
    const auto process = reinterpret_cast<HANDLE>(process_);
    ::TerminateProcess(process, 9);
    ::WaitForSingleObject(process, INFINITE);
    ::CloseHandle(process);
    process_ = -1;
}

#else

int holdLockUntilKilled(const char*) {
    return 1; // a forked copy of the test program holds the lock here
}

LockHolder::LockHolder(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        DirectoryLock lock(path);
        const char taken = lock.take() == DirectoryLock::Result::Taken ? 'y' : 'n';
        if (::write(ready[1], &taken, 1) != 1)
            ::_exit(1);
        // The child must never return from here, or it would run the remaining tests as a second
        // copy.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    if (child < 0) {
        ::close(ready[0]);
        return;
    }
    process_ = child;
    char taken = 'n';
    // If the child dies before writing, read returns 0 instead of blocking, because the parent has
    // closed its own write end.
    holding_ = ::read(ready[0], &taken, 1) == 1 && taken == 'y';
    ::close(ready[0]);
}

void LockHolder::kill() {
    if (process_ == -1)
        return;
    ::kill(static_cast<pid_t>(process_), SIGKILL);
    ::waitpid(static_cast<pid_t>(process_), nullptr, 0);
    // Makes a second call, such as the destructor's, do nothing; the system may have reused the
    // pid by then.
    process_ = -1;
}

#endif

LockHolder::~LockHolder() {
    kill();
}
