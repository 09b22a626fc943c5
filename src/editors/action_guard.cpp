#include "action_guard.h"

#include "generator/conversion_error.h"
#include "store/store_error.h"

namespace quorvex::editors {

void guarded(Dialogs& dialogs, const std::function<void()>& action) {
    try {
        action();
    } catch (const store::StoreError& e) {
        dialogs.errorReport(QString::fromUtf8(e.what()));
    } catch (const generator::ConversionError& e) {
        dialogs.errorReport(QString::fromUtf8(e.what()));
    }
}

} // namespace quorvex::editors
