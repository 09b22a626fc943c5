#pragma once

#include "dialogs.h"
#include "entry_list.h"
#include "entry_page.h"

#include <QString>

#include <vector>

class QLabel;
class QLineEdit;

namespace quorvex::editors {

class ListBox;

// An edit box and the record field it fills.
struct BoxField {
    QLineEdit* box;
    std::size_t field;
};

// A box that Add requires, and the message shown when it is empty.
struct RequiredBox {
    QLineEdit* box;
    QString message;
};

struct BoxEntryPageSetup {
    ListBox* list;
    store::RecordFile file;
    std::vector<BoxField> boxes;       // every box of the page; the first holds the name
    std::vector<RequiredBox> required; // Add's checks, in the order they are made
    QString changeQuestion;            // followed by the selected item's text
    QString deleteQuestion;            // followed directly by the selected item's text
    bool announceMoves = false;        // show each record's position before it moves down
    bool changeNotice = true;          // "Entry Changed" after a confirmed change
    bool declinedDeleteClears = true;  // No to the delete question still clears the boxes
    // A label that repeats the selected entry's name. A page that has one leaves no entry
    // selected whenever it clears its boxes, and shows `noSelectionCaption` then.
    QLabel* selectionLabel = nullptr;
    QString noSelectionCaption{};
};

// A page whose entries are made of edit boxes alone: add, change, delete and select, with
// the list kept in step with the record file.
class BoxEntryPage : public EntryPage {
public:
    // Empties the list and the boxes and shows no selection (New Config File).
    void reset() override;
    // Open Config File, once the working file holds the records: the page reset, its list
    // showing the name each record holds.
    void showEntries(const store::RecordList& records) override;

protected:
    BoxEntryPage(Dialogs& dialogs, BoxEntryPageSetup setup);

    void addEntry();
    void changeEntry();
    void deleteEntry();
    void selectEntry();

    Dialogs& dialogs() const { return dialogs_; }

private:
    // The selected entry, which the page's label (where it has one) must name.
    int selectedEntry() const;
    store::Record recordFromBoxes() const;
    void clearBoxes() const;
    // Clears the boxes after an add, a change or a delete.
    void resetPage() const;

    Dialogs& dialogs_;
    BoxEntryPageSetup setup_;
    EntryList entries_;
};

} // namespace quorvex::editors
