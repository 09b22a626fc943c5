#pragma once

#include "app/services.h"

#include <QStringList>

// Services that answer No (or Yes, when told) and remember what the program said.
class FakeServices : public quorvex::app::Services {
public:
    QStringList messages;
    QStringList errors;
    bool answerYes = false;
    std::optional<QString> picked; // what the open-file dialog answers

    void message(const QString& text) override { messages << text; }
    bool confirm(const QString&) override { return answerYes; }
    void errorReport(const QString& text) override { errors << text; }
    std::optional<QString> saveFileName() override { return std::nullopt; }
    std::optional<QString> openFileName() override { return picked; }
    void openDocument(const QString&) override {}
    QDateTime now() override { return QDateTime(QDate(2024, 12, 14), QTime(13, 18, 5)); }
    int screenWidth() override { return 1024; }
    QLocale locale() override { return QLocale(QStringLiteral("en_GB")); }
};
