#pragma once

#include <QString>

#include <vector>

namespace quorvex::editors {

// What a page asks of the user: notices, Yes/No questions and the report of a failed
// action. The program shows real modal boxes; the scenario runner answers from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain modal box with the text and one OK button.
    virtual void message(const QString& text) = 0;
    // The "Confirm" box; true only for Yes.
    virtual bool confirm(const QString& question) = 0;
    // The run-time error report of an action that failed.
    virtual void errorReport(const QString& text) = 0;
};

// One check a handler makes before it acts, and the message shown when it fails.
struct Check {
    bool passes;
    QString failure;
};

// Makes every check, in order, showing the message of each one that fails (the user learns
// of every problem at once); true when all of them pass.
inline bool allPass(Dialogs& dialogs, const std::vector<Check>& checks) {
    bool all = true;
    for (const Check& check : checks) {
        if (!check.passes) {
            dialogs.message(check.failure);
            all = false;
        }
    }
    return all;
}

} // namespace quorvex::editors
