#pragma once

// The desktop as a scenario scripts it: dialogs answered from queues and kept as events,
// a fixed clock, screen width and locale.

#include "app/services.h"

#include <deque>
#include <optional>
#include <utility>

namespace quorvex::scenarios {

struct Event {
    enum class Kind { Message, Confirm, Error, SaveDialog, OpenDialog, Open };
    Kind kind;
    QString text;
    int line = 0; // the statement during which the program showed it
};

// How an event reads in a failure reason: message "...", savedialog, ...
QString describe(const Event& event);

struct QueuedAnswer {
    bool yes = false;
    int line = 0;
};

struct QueuedSave {
    std::optional<QString> typed; // nothing: cancel
    int line = 0;
};

struct QueuedPick {
    std::optional<QString> file; // nothing: cancel
    int line = 0;
};

class ScriptedServices : public app::Services {
public:
    // Where `save FILE` and `pick FILE` names are taken.
    void setDirectory(const QString& dir) { dir_ = dir; }
    void setScreenWidth(int width) { screenWidth_ = width; }
    void setClock(const QDateTime& now) { now_ = now; }
    void setLocale(const QLocale& locale) { locale_ = locale; }
    // The statement now running; events are marked with it.
    void setLine(int line) { line_ = line; }

    void queueAnswer(QueuedAnswer answer) { answers_.push_back(answer); }
    void queueSave(QueuedSave save) { saves_.push_back(std::move(save)); }
    void queuePick(QueuedPick pick) { picks_.push_back(std::move(pick)); }
    const std::deque<QueuedAnswer>& answers() const { return answers_; }
    const std::deque<QueuedSave>& saves() const { return saves_; }
    const std::deque<QueuedPick>& picks() const { return picks_; }

    std::deque<Event>& events() { return events_; }
    // The first dialog that opened without an answer since the last call.
    std::optional<QString> takeDialogFailure() {
        return std::exchange(dialogFailure_, std::nullopt);
    }

    void message(const QString& text) override;
    bool confirm(const QString& question) override;
    void errorReport(const QString& text) override;
    std::optional<QString> saveFileName() override;
    std::optional<QString> openFileName() override;
    void openDocument(const QString& name) override;
    QDateTime now() override { return now_; }
    int screenWidth() override { return screenWidth_; }
    QLocale locale() override { return locale_; }

private:
    void record(Event::Kind kind, const QString& text);
    void failDialog(const QString& reason);

    QString dir_;
    int screenWidth_ = 1024;
    QDateTime now_;
    QLocale locale_;
    int line_ = 0;
    std::deque<QueuedAnswer> answers_;
    std::deque<QueuedSave> saves_;
    std::deque<QueuedPick> picks_;
    std::deque<Event> events_;
    std::optional<QString> dialogFailure_;
};

} // namespace quorvex::scenarios
