/*
 * Measures a reference and a figure side by side and stores the quotient of their medians as
 * benchmark counters. A benchmark's body calls comparePair with two probes, each returning seconds
 * and KiB. A probe may use runProcess, which starts a program and reads back the files that
 * reportPeakMemory and reportShown write in the child, at paths passed through environment
 * variables. The raw file calls give plain system-call costs to compare with, and throw when a
 * call fails.
 */
#include "measure.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvex::bench {

namespace {
// Call it straight after the failing system call, before another call can change errno.
[[noreturn]] void failed(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// 65,536 bytes, the largest step of the raw reads and writes.
constexpr std::size_t kBlock = 1 << 16;

// For a line such as "VmHWM:   5120 kB" it returns 5120: strtod skips the blanks and stops at the
// unit. A missing key gives 0, which comparePair takes as no measurement.
double statusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t keyLength = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, keyLength, key) == 0)
            return std::strtod(line.c_str() + keyLength, nullptr);
    return 0;
}
} // namespace

// Takes its own copy, so sorting leaves the caller's values in order. {3, 1, 2} gives 2, {4, 1, 3,
// 2} gives 2.5, and no values give 0.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void comparePair(benchmark::State& state, int rounds, const Probe& reference, const Probe& figure) {
    std::vector<double> refTime, figTime, refKib, figKib;
    for (auto _ : state) {
        // The two probes alternate within a round, so a machine that slows down midway burdens
        // both, and the medians keep one slow round from deciding the result.
        for (int round = 0; round < rounds; ++round) {
            const Sample ref = reference();
            const Sample fig = figure();
            refTime.push_back(ref.seconds);
            figTime.push_back(fig.seconds);
            refKib.push_back(ref.kib);
            figKib.push_back(fig.kib);
        }
        // Registration asks for manual time, so the library's table shows this median instead of
        // the length of the whole loop.
        state.SetIterationTime(median(figTime));
    }
    const double ref = median(refTime);
    const double fig = median(figTime);
    state.counters["ref_ms"] = ref * 1e3;
    state.counters["fig_ms"] = fig * 1e3;
    // A figure of 30 ms beside a reference of 20 ms gives 1.5.
    state.counters["ratio"] = ref > 0 ? fig / ref : 0;
    const double refMem = median(refKib);
    const double figMem = median(figKib);
    // Without a peak from both sides no memory counter is set, and a figure that needs one is then
    // printed as not measured.
    if (refMem > 0 && figMem > 0) {
        state.counters["ref_kib"] = refMem;
        state.counters["fig_kib"] = figMem;
        state.counters["mem_ratio"] = figMem / refMem;
    }
}

// One iteration is enough because comparePair repeats the probes itself. An exception from the
// body becomes a skipped run with its message, so the remaining benchmarks still go on.
void registerPair(const std::string& name, std::function<void(benchmark::State&)> body) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [body](benchmark::State& state) {
                                     try {
                                         body(state);
                                     } catch (const std::exception& e) {
                                         state.SkipWithError(e.what());
                                     }
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Counts the processor time of all threads of this process, so time spent waiting for the disk is
// left out.
double processorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs argv[0] in workDir and waits for it to end. posix_spawn does not search PATH, so argv[0]
// must be a path to the program, such as programOnPath returns.
Sample runProcess(const std::vector<std::string>& argv, const std::string& workDir,
                  bool processorTime, bool discardOutput) {
    std::vector<char*> args;
    // The pointers lead into the caller's strings, which must stay unchanged until the spawn; the
    // null after them ends the list.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child says its own peak: the system's count for a child started from this large
    // process would begin at this process's size.
    const std::string peakFile = workDir + "/.peak-memory";
    // A named local, like shownVariable below, because env keeps a pointer into it until the child
    // has started.
    std::string peakVariable = std::string(kPeakMemoryVariable) + "=" + peakFile;
    const std::string shownFile = workDir + "/.shown-at";
    std::string shownVariable = std::string(kShownVariable) + "=" + shownFile;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(peakVariable.data());
    env.push_back(shownVariable.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Takes effect in the child alone; this process keeps its current directory.
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    if (discardOutput)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // posix_spawn returns its error number, while failed reads errno.
        errno = error;
        failed("start " + argv[0]);
    }
    int status = 0;
    struct rusage usage {};
    // A signal can interrupt the wait, which is then repeated. wait4 also fills in the processor
    // time of this one child.
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            failed("wait for " + argv[0]);
    const auto secondsOf = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    auto end = std::chrono::steady_clock::now();
    // A child that called reportShown is timed by the clock up to that moment, so its closing down
    // is not counted. Its steady_clock value can be compared with `start` because on Linux
    // processes share that clock. The file is removed so that a later run in the same folder
    // cannot read an old moment.
    if (std::filesystem::exists(shownFile)) {
        const long long shownAt = std::strtoll(readWholeFile(shownFile).c_str(), nullptr, 10);
        std::filesystem::remove(shownFile);
        end = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(shownAt));
    }
    const double seconds = processorTime
                               ? secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime)
                               : std::chrono::duration<double>(end - start).count();
    // An end by signal counts as failure too. The message holds the raw wait status, in which exit
    // code 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") +
                                 " failed with status " + std::to_string(status));
    // Stays 0 when the child wrote no peak.
    double kib = 0;
    if (std::filesystem::exists(peakFile)) {
        kib = std::strtod(readWholeFile(peakFile).c_str(), nullptr);
        std::filesystem::remove(peakFile);
    }
    return {seconds, kib};
}

std::string programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // For "/usr/bin:/bin" the first end is 8 and the second start 9; with no further colon the end
    // is the length, 13, and start 14 stops the loop.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    throw std::runtime_error(name + " is not on PATH");
}

// Does nothing unless the variable is set, so a program can call it when run by hand as well.
void reportPeakMemory() {
    if (const char* path = std::getenv(kPeakMemoryVariable))
        std::ofstream(path) << peakMemoryKib() << "\n";
}

void reportShown() {
    // The clock is read first, so looking up the variable and opening the file do not add to the
    // time.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    if (const char* path = std::getenv(kShownVariable))
        std::ofstream(path)
            << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << "\n";
}

std::string programDir() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n < 0)
        failed("find the program");
    // readlink writes no closing null, so the length has to come from its result.
    return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(n)))
        .parent_path()
        .string();
}

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, after which the string holds the real folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX");
    if (!::mkdtemp(pattern.data()))
        failed("make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The form with an error code does not throw for a failed removal, which matters in a
    // destructor that may run while another exception is passing.
    std::filesystem::remove_all(path_, ignored);
}

// Each block overwrites the last: the contents are dropped and just the cost of reading remains.
void rawReadAll(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failed("open " + path);
    std::string buffer(kBlock, '\0');
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0)
            failed("read " + path);
        if (n == 0)
            break;
    }
    ::close(fd);
}

void rawWrite(const std::string& path, const std::string& bytes, bool sync) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        failed("create " + path);
    // write may take fewer bytes than asked, so the loop goes on from what was written. Empty
    // input skips it and leaves an empty file.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, std::min(kBlock, bytes.size() - done));
        if (n < 0)
            failed("write " + path);
        done += static_cast<std::size_t>(n);
    }
    // With sync the call waits until the data has been handed to the storage device, as a lasting
    // save must.
    if (sync && ::fsync(fd) != 0)
        failed("sync " + path);
    ::close(fd);
}

void rawCopy(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        failed("open " + from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0)
        failed("create " + to);
    std::string buffer(kBlock, '\0');
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0)
            failed("read " + from);
        if (n == 0)
            break;
        if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n)
            failed("write " + to);
    }
    ::close(in);
    ::close(out);
}

std::string readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failed("open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        failed("size of " + path);
    // The size is fixed here, so a file that shrinks during the read ends in the exception below.
    // Files under /proc report size 0 and would come back empty, which is why statusKib reads by
    // lines.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            failed("read " + path);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes;
}

// The peak falls to the memory in use at this moment, not to zero.
void resetPeakMemory() {
    // "5" resets the peak that VmHWM reports.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The highest resident size since the program began or since the last reset.
double peakMemoryKib() {
    return statusKib("VmHWM:");
}

double currentMemoryKib() {
    return statusKib("VmRSS:");
}

} // namespace quorvex::bench
