#include "action_guard.h"

#include <exception>
#include <new>

namespace quorvex::editors {

void guarded(Dialogs& dialogs, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::bad_alloc&) {
        // What the action had taken is freed by now, so the report can be shown.
        dialogs.errorReport(QStringLiteral(
            "Out of memory: the action needed more memory than the system could give."));
    } catch (const std::exception& e) {
        // A failed file step (StoreError) or a conversion error, most of the time; their
        // texts name the operation, the file and the reason.
        dialogs.errorReport(QString::fromUtf8(e.what()));
    } catch (...) {
        // No failure may end the program and take the user's entries with it.
        dialogs.errorReport(QStringLiteral("Unexpected failure: the action was stopped."));
    }
}

} // namespace quorvex::editors
