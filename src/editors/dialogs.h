#pragma once

#include <QString>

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

} // namespace quorvex::editors
