#pragma once

#include "app/services.h"

#include <QStringList>

// Services that answer No and remember what the program said.
class FakeServices : public quorvex::app::Services {
public:
    QStringList messages;
    QStringList errors;

    void message(const QString& text) override { messages << text; }
    bool confirm(const QString&) override { return false; }
    void errorReport(const QString& text) override { errors << text; }
    std::optional<QString> saveFileName() override { return std::nullopt; }
    std::optional<QString> openFileName() override { return std::nullopt; }
    void openDocument(const QString&) override {}
    QDateTime now() override { return QDateTime(QDate(2024, 12, 14), QTime(13, 18, 5)); }
    int screenWidth() override { return 1024; }
    QLocale locale() override { return QLocale(QStringLiteral("en_GB")); }
};
