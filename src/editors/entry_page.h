#pragma once

#include "store/record.h"

#include <QObject>

namespace quorvex::editors {

// What the main window asks of every section's page: to empty itself once its working file
// is empty (New Config File), and to take an entry read from a config as Add would take it
// (Open Config File).
class EntryPage : public QObject {
public:
    virtual void reset() = 0;
    virtual void load(const store::Record& record) = 0;
};

} // namespace quorvex::editors
