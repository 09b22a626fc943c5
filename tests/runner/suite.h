#pragma once

// The parent side: finding the scenarios, running each in a child process in its own
// temporary directory, and reporting one line per scenario.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvex::scenarios {

// The hidden option that makes the runner run one scenario in the current directory.
inline constexpr char kRunOneOption[] = "--run-one";
// What the child writes on stdout for the parent, at the start of each line.
inline constexpr char kChildMark[] = "@@quorvex-scenarios ";

struct SuiteOptions {
    bool keep = false;
    int timeoutSeconds = 60;
    int jobs = 1;
    QStringList paths;
};

struct ScenarioFile {
    QString shown;    // as the report prints it
    QString absolute; // what the child reads
};

// Every .scn file given or found below a folder given; a reason on a usage error.
std::optional<QString> collectScenarios(const QStringList& paths, std::vector<ScenarioFile>& out);

// Runs them all, prints the report; the exit status (0 or 1).
int runSuite(const std::vector<ScenarioFile>& scenarios, const SuiteOptions& options);

} // namespace quorvex::scenarios
