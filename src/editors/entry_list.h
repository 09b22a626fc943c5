#pragma once

#include "store/record_file.h"
#include "store/record_list.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace quorvex::editors {

class ListBox;
class WidestNameDelegate;

// A page's entry list and its record file, kept in step: item i stands for record i.
// Each change reaches the list only after the file step it mirrors has succeeded, so a
// failed step leaves list and file as they were before it.
//
// The list takes every item to be as large as its widest name, so that adding or removing
// an entry does not measure every other item again: a step costs the same on a list of
// 100,000 entries as on one of 10.
// A list's selection and the label that shows it disagree: `shown` is what the label
// names, `selectedRow` what the list has selected (-1 for nothing).
class SelectionOutOfStep : public std::runtime_error {
public:
    SelectionOutOfStep(const QString& what, const QString& shown, const ListBox& list,
                       int selectedRow);
};

class EntryList {
public:
    // `changed` runs after each write to the file.
    EntryList(ListBox* list, store::RecordFile file, std::function<void()> changed = nullptr);

    ListBox* list() const { return list_; }
    const store::RecordFile& file() const { return file_; }

    // The selected position, or -1.
    int selected() const;
    // The selected position for an action on the entry the page shows: `shown` is the
    // caption of the label that names the selected entry, `noneShown` its caption while it
    // names none. A label that names an entry must name the selected one (the row last
    // loaded); otherwise this throws SelectionOutOfStep, so that the action stops before it
    // changes a neighbour.
    int selectedAsShown(const QString& shown, const QString& noneShown) const;
    QString selectedText() const;

    // Appends the record, then adds the name as the last item; the selection stays.
    void add(const QString& name, const store::Record& record);
    // Overwrites record `index`, then shows the new name in its item.
    void replace(int index, const QString& name, const store::Record& record);
    // Overwrites record `index` and leaves the list as it is (an attribute changed).
    void overwrite(int index, const store::Record& record);
    // Deletes record `index`, then removes its item, which leaves no selection.
    void remove(int index, const std::function<void(std::size_t)>& beforeMove = nullptr);
    // The record behind the selected item, read for the page to show; nothing when no item
    // is selected or the file holds no record. The page's label then names that row.
    std::optional<store::Record> loadSelected();
    // Empties the list only (the file is emptied with the other working files).
    void clearList();
    // The list shows one item for each of `records`, named by field `nameField`, in place
    // of what it showed; the file already holds them. One step however many there are.
    void showRecords(const store::RecordList& records, std::size_t nameField);

private:
    void notifyChanged() const;

    ListBox* list_;
    store::RecordFile file_;
    WidestNameDelegate* names_; // owned by the list
    int shownRow_ = -1;         // the row last loaded for the page to show
    std::function<void()> changed_;
};

} // namespace quorvex::editors
