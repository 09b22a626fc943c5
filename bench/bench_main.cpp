// Runs every benchmark, then prints each figure as a ratio to the reference measured beside
// it, with its goal: `NAME: ratio R (goal G) ok|over`, and last `N within goal, N over`.
// The exit status is 0 only when no figure is over its goal (or unmeasured).
// The usual Google Benchmark flags apply (--benchmark_filter=REGEX runs some of them); the
// table of times goes to standard error, the figures to standard output.

#include "benches.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {
// Which quotient of a benchmark a figure reads: its time, or its peak memory.
enum class Quotient { Time, Memory };

struct Figure {
    std::string name;
    std::string benchmark;
    Quotient quotient;
    double goal;
};

std::vector<Figure> figures() {
    std::vector<Figure> out;
    // Record operations beside the raw system calls that do the same file steps.
    for (const char* n : {"100", "10000", "100000"})
        for (const char* op :
             {"read_last", "overwrite_last", "append", "delete_last", "delete_first", "read_all"})
            out.push_back({std::string("records_") + op + "_" + n,
                           std::string("records_") + op + "_" + n, Quotient::Time, 1.5});
    // Each section generated, beside a raw read of its records and a raw write of its text.
    for (const char* n : {"1000", "10000"})
        for (const char* section : {"models", "vehicles", "sounds", "music", "ammo", "weapons"})
            out.push_back({std::string("generate_") + section + "_" + n,
                           std::string("generate_") + section + "_" + n, Quotient::Time, 1.5});
    const Figure rest[] = {
        // Generation and the origins of problem lines, beside generation alone.
        {"line_origins_vehicles_10000", "line_origins_vehicles_10000", Quotient::Time, 1.2},
        // The whole run as a program, beside `cat` of the records and of the text.
        {"generate_process_sounds_100000", "generate_process_sounds_100000", Quotient::Time, 1.5},
        // Peak memory at 100,000 entries beside 1,000: independent of the number.
        {"generate_memory_sounds_100000_vs_1000", "generate_memory_sounds_100000", Quotient::Memory,
         1.1},
        // A step on the music page's list of 100,000 beside the same step on a bare list.
        {"music_add_100000", "music_add_100000", Quotient::Time, 1.5},
        {"music_delete_last_100000", "music_delete_last_100000", Quotient::Time, 1.5},
        // The same steps by the clock, beside 10 ms.
        {"music_add_wall_100000", "music_add_wall_100000", Quotient::Time, 1.0},
        {"music_delete_last_wall_100000", "music_delete_last_wall_100000", Quotient::Time, 1.0},
        // Generate Preview's load and first paint, beside a raw read of the same text; its
        // peak memory beside the text's size. For 1 MB the first paint of a screenful, a few
        // milliseconds whatever the text, outweighs the read.
        {"preview_load_1MB", "preview_load_1MB", Quotient::Time, 40},
        {"preview_load_50MB", "preview_load_50MB", Quotient::Time, 3.0},
        {"preview_load_memory_50MB", "preview_load_50MB", Quotient::Memory, 3.0},
        // Save Config File beside a plain write and fsync of the same bytes.
        {"preview_save_1MB", "preview_save_1MB", Quotient::Time, 2.0},
        {"preview_save_50MB", "preview_save_50MB", Quotient::Time, 2.0},
        // Generate Preview on the user's path (a filled header, every section ticked) beside
        // the run alone plus the check of its text alone; its peak memory beside the text.
        {"user_preview_50MB", "user_preview_50MB", Quotient::Time, 1.5},
        {"user_preview_memory_50MB", "user_preview_50MB", Quotient::Memory, 2.0},
        // Save with its regeneration, beside the run alone plus a write and fsync.
        {"user_save_50MB", "user_save_50MB", Quotient::Time, 2.0},
        // Start-up to the first paint, beside a bare Qt Widgets window with one label.
        {"startup_wall", "startup", Quotient::Time, 1.3},
        {"startup_memory", "startup", Quotient::Memory, 1.3},
        // quorvex-check over a whole generated config beside gzip -6 of the same file, both
        // as programs; and the check of ten copies of a config beside ten checks of one.
        {"check_config_1MB", "check_config_1MB", Quotient::Time, 1.0},
        {"check_config_10MB", "check_config_10MB", Quotient::Time, 1.0},
        {"check_config_linear_10x", "check_config_linear_10x", Quotient::Time, 1.3},
        // quorvex-check over a config written by hand, with macros, beside gzip -6; and one
        // line of 100,000 statements beside the same statements on lines of their own.
        {"check_handwritten_10MB", "check_handwritten_10MB", Quotient::Time, 0.7},
        {"check_handwritten_50MB", "check_handwritten_50MB", Quotient::Time, 0.7},
        {"check_one_long_line", "check_one_long_line", Quotient::Time, 1.5},
    };
    out.insert(out.end(), std::begin(rest), std::end(rest));
    // Open Config File through the window, beside a read of the text and a write of its
    // records; its peak memory beside the text; its time per entry, 100,000 beside 1,000.
    for (const char* pages : {"sounds", "every_page"}) {
        for (const char* n : {"1000", "10000", "100000"}) {
            const std::string name = std::string("open_") + pages + "_" + n;
            out.push_back({name, name, Quotient::Time, 3.0});
        }
        const std::string name = std::string("open_") + pages + "_100000";
        out.push_back(
            {std::string("open_memory_") + pages + "_100000", name, Quotient::Memory, 2.0});
        const std::string flat = std::string("open_") + pages + "_per_entry_100000";
        out.push_back({flat, flat, Quotient::Time, 1.2});
    }
    return out;
}

// The console table, and the counters of every run kept by benchmark name.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, std::map<std::string, double>> counters;
    std::map<std::string, std::string> errors;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // "records_append_100/iterations:1/manual_time" -> "records_append_100"
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));
            if (run.error_occurred)
                errors[name] = run.error_message;
            for (const auto& [key, counter] : run.counters)
                counters[name][key] = counter.value;
        }
    }
};
} // namespace

int main(int argc, char* argv[]) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    quorvex::bench::registerRecordBenchmarks();
    quorvex::bench::registerGenerationBenchmarks();
    quorvex::bench::registerWindowBenchmarks();
    quorvex::bench::registerCheckerBenchmarks();
    quorvex::bench::registerOpenBenchmarks();

    CollectingReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int within = 0, over = 0;
    for (const Figure& f : figures()) {
        const auto found = reporter.counters.find(f.benchmark);
        const bool ran = found != reporter.counters.end() || reporter.errors.count(f.benchmark);
        if (!ran)
            continue; // filtered out
        const char* key = f.quotient == Quotient::Time ? "ratio" : "mem_ratio";
        const double* value = nullptr;
        if (found != reporter.counters.end())
            if (const auto v = found->second.find(key); v != found->second.end())
                value = &v->second;
        if (!value) {
            const auto error = reporter.errors.find(f.benchmark);
            std::printf("%s: not measured (goal %g) over%s%s\n", f.name.c_str(), f.goal,
                        error == reporter.errors.end() ? "" : ": ",
                        error == reporter.errors.end() ? "" : error->second.c_str());
            ++over;
            continue;
        }
        const bool ok = *value <= f.goal;
        std::printf("%s: ratio %.2f (goal %g) %s\n", f.name.c_str(), *value, f.goal,
                    ok ? "ok" : "over");
        ok ? ++within : ++over;
    }
    std::printf("%d within goal, %d over\n", within, over);
    return over == 0 ? 0 : 1;
}
