#pragma once

#include "store/record_file.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

class QListWidget;

namespace quorvex::editors {

class WidestNameDelegate;

// Leaves a list with no current and no selected item.
void deselect(QListWidget* list);

// A page's entry list and its record file, kept in step: item i stands for record i.
// Each change reaches the list only after the file step it mirrors has succeeded, so a
// failed step leaves list and file as they were before it.
//
// The list takes every item to be as large as its widest name, so that adding or removing
// an entry does not measure every other item again: a step costs the same on a list of
// 100,000 entries as on one of 10.
class EntryList {
public:
    EntryList(QListWidget* list, store::RecordFile file);

    QListWidget* list() const { return list_; }
    const store::RecordFile& file() const { return file_; }

    // The selected position, or -1.
    int selected() const;
    QString selectedText() const;

    // Appends the record, then adds the name as the last item; the selection stays.
    void add(const QString& name, const store::Record& record);
    // Overwrites record `index`, then shows the new name in its item.
    void replace(int index, const QString& name, const store::Record& record);
    // Deletes record `index`, then removes its item, which leaves no selection.
    void remove(int index, const std::function<void(std::size_t)>& beforeMove = nullptr);
    // The record behind the selected item; nothing when no item is selected or the file
    // holds no record.
    std::optional<store::Record> readSelected() const;
    // Empties the list only (the file is emptied with the other working files).
    void clearList();
    // The list shows one item for each of `records`, named by field `nameField`, in place
    // of what it showed; the file already holds them. One step however many there are.
    void showRecords(std::span<const store::Record> records, std::size_t nameField);

private:
    QListWidget* list_;
    store::RecordFile file_;
    WidestNameDelegate* names_; // owned by the list
};

} // namespace quorvex::editors
