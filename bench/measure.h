#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quorvex::bench {

// One timed run of an operation, and the peak memory it took where that is measured.
struct Sample {
    double seconds = 0;
    double kib = 0; // 0: not measured
};
using Probe = std::function<Sample()>;

// The processor time this process spends (its threads together, system calls included).
// Work that computes and copies is timed by it, so that other programs competing for the
// machine do not count; what waits for the disk is timed by the wall clock.
double processorSeconds();

template <class F> Sample timed(F&& operation) {
    const double start = processorSeconds();
    operation();
    return {processorSeconds() - start};
}

template <class F> Sample timedWall(F&& operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

double median(std::vector<double> values);

// Runs `reference` and `figure` alternately, one of each per round, so that a change in the
// machine's load touches both alike. Reports the medians on `state` as fig_ms and ref_ms and
// their quotient as ratio; when both probes measure memory, also fig_kib, ref_kib and
// mem_ratio. The iteration time is the figure's median.
void comparePair(benchmark::State& state, int rounds, const Probe& reference, const Probe& figure);

// Registers a benchmark that calls comparePair once; setup made inside `body` is not timed.
void registerPair(const std::string& name, std::function<void(benchmark::State&)> body);

// A program run to its end: its wall time (or, with `processorTime`, the processor time it
// spent) and its peak resident memory, which the program reports itself with
// reportPeakMemory() as it ends (0 for a program that does not). A program that calls
// reportShown() is timed from its start to that call instead, what comes after it (closing
// the window, ending) aside. With `discardOutput` its standard output goes nowhere.
Sample runProcess(const std::vector<std::string>& argv, const std::string& workDir,
                  bool processorTime = false, bool discardOutput = false);
// The path of a program found on PATH, as a shell finds it.
std::string programOnPath(const std::string& name);
inline constexpr char kPeakMemoryVariable[] = "QUORVEX_BENCH_PEAK_FILE";
void reportPeakMemory();
inline constexpr char kShownVariable[] = "QUORVEX_BENCH_SHOWN_FILE";
// Tells runProcess that what is timed is done: the steady clock's time now, which is the
// same clock in every process of the machine.
void reportShown();

// The directory of the running benchmark program (the probes lie beside it).
std::string programDir();

// A fresh directory below the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Raw I/O, the references: whole-file reads and writes in large blocks.
void rawReadAll(const std::string& path);
void rawWrite(const std::string& path, const std::string& bytes, bool sync);
// Copies a file block by block, as cat does.
void rawCopy(const std::string& from, const std::string& to);
std::string readWholeFile(const std::string& path);

// Peak resident memory of this process since the last resetPeakMemory(), in KiB.
void resetPeakMemory();
double peakMemoryKib();
double currentMemoryKib();

} // namespace quorvex::bench
