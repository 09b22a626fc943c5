#pragma once

#include <string>

// Another copy of the program, in a process of its own, that takes the directory lock at
// `path` and holds it until it is killed without any cleanup.
class LockHolder {
public:
    explicit LockHolder(const std::string& path);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the process started and took the lock.
    bool holding() const { return holding_; }
    // Ends the process at once and waits until it has gone.
    void kill();

private:
    bool holding_ = false;
    long long process_ = -1;
};

// Where a test program started with this argument and a path becomes a LockHolder's
// process (on systems where it is a new program rather than a copy of the running one).
inline constexpr char kHoldLockArgument[] = "--hold-lock";
int holdLockUntilKilled(const char* path);
