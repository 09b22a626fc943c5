#pragma once

#include "app/services.h"

// Services that answer at once: every question Yes, the save and open dialogs with set
// file names, no box shown. The screen is the width the window is laid out for.
class BenchServices : public quorvex::app::Services {
public:
    QString saveAs;
    QString openFrom; // empty: the open dialog is cancelled

    void message(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    void errorReport(const QString& text) override { errors << text; }
    std::optional<QString> saveFileName() override { return saveAs; }
    std::optional<QString> openFileName() override {
        return openFrom.isEmpty() ? std::nullopt : std::optional<QString>(openFrom);
    }
    void openDocument(const QString&) override {}
    QDateTime now() override { return QDateTime(QDate(2024, 12, 14), QTime(13, 18, 5)); }
    int screenWidth() override { return 1024; }
    QLocale locale() override { return QLocale(QStringLiteral("en_GB")); }

    QStringList errors;
};
