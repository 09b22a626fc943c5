#pragma once

#include "store/record_list.h"

#include <QObject>

#include <functional>

namespace quorvex::editors {

// What the main window asks of every section's page: to empty itself once its working file
// is empty (New Config File), and to list the entries read from a config once its working
// file holds their records (Open Config File).
class EntryPage : public QObject {
public:
    virtual void reset() = 0;
    // The page reset, with one item for each record, in one step.
    virtual void showEntries(const store::RecordList& records) = 0;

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
