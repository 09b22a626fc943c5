#pragma once

#include "script.h"

#include <QString>

#include <functional>

namespace quorvex::scenarios {

struct Outcome {
    bool ok = true;
    int line = 0;
    QString reason;
};

// Runs one scenario against the real main window, in the current directory, and closes
// the program down again. `beforeStatement` hears each statement's line before it runs;
// `beforeShutDown` hears the verdict before the window is destroyed.
Outcome runScenario(const QString& scenarioFile, const Script& script,
                    const std::function<void(int line)>& beforeStatement,
                    const std::function<void(const Outcome&)>& beforeShutDown);

} // namespace quorvex::scenarios
