#pragma once

#include "store/record.h"

#include <QObject>

#include <functional>

namespace quorvex::editors {

// What the main window asks of every section's page: to empty itself once its working file
// is empty (New Config File), and to take an entry read from a config as Add would take it
// (Open Config File).
class EntryPage : public QObject {
public:
    virtual void reset() = 0;
    virtual void load(const store::Record& record) = 0;

    // Runs `changed` after each write to the page's working file.
    void onEntriesChanged(std::function<void()> changed) { changed_ = std::move(changed); }

protected:
    // What the page's entry list calls after it wrote the file.
    std::function<void()> entriesChanged() {
        return [this] {
            if (changed_)
                changed_();
        };
    }

private:
    std::function<void()> changed_;
};

} // namespace quorvex::editors
