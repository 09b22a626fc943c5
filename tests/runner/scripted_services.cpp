/*
 * Answers the program's dialogs from queues filled beforehand and keeps an event for each one. A
 * question or file dialog first records its event, marked with the current statement's line, and
 * then takes the front entry of its own queue. An empty queue gives No or a cancel and notes a
 * failure, which takeDialogFailure hands over once. The line and the answers must therefore be set
 * before the action that opens the dialog.
 */
#include "scripted_services.h"

#include "describe.h"

#include "app/dialog_boxes.h"

#include <QDir>

namespace quorvex::scenarios {

QString describe(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Message:
        return QStringLiteral("message ") + quoted(event.text);
    case Event::Kind::Confirm:
        return QStringLiteral("confirm ") + quoted(event.text);
    case Event::Kind::Error:
        return QStringLiteral("error ") + quoted(event.text);
    case Event::Kind::SaveDialog:
        return QStringLiteral("savedialog");
    case Event::Kind::OpenDialog:
        return QStringLiteral("opendialog");
    case Event::Kind::Open:
        return QStringLiteral("open ") + quoted(event.text);
    }
    return {};
}

void ScriptedServices::record(Event::Kind kind, const QString& text) {
    events_.push_back({kind, text, line_});
}

void ScriptedServices::failDialog(const QString& reason) {
    // Keeps the first failure until it is taken, so a save dialog that opens after an unanswered
    // question does not hide the question.
    if (!dialogFailure_)
        dialogFailure_ = reason;
}

void ScriptedServices::message(const QString& text) {
    record(Event::Kind::Message, text);
}

bool ScriptedServices::confirm(const QString& question) {
    record(Event::Kind::Confirm, question);
    if (answers_.empty()) {
        // Answered No, so that the program goes on; the statement fails once it returns.
        failDialog(QStringLiteral("the program asked %1 and no answer was queued "
                                  "(write answer yes or answer no before the action)")
                       .arg(quoted(question)));
        return false;
    }
    const bool yes = answers_.front().yes;
    answers_.pop_front();
    return yes;
}

void ScriptedServices::errorReport(const QString& text) {
    record(Event::Kind::Error, text);
}

std::optional<QString> ScriptedServices::saveFileName() {
    record(Event::Kind::SaveDialog, {});
    if (saves_.empty()) {
        failDialog(QStringLiteral("the save dialog opened and no answer was queued "
                                  "(write save FILE or save cancel before the action)"));
        return std::nullopt;
    }
    const QueuedSave save = saves_.front();
    saves_.pop_front();
    // A queued cancel returns the same as an empty queue but notes no failure.
    if (!save.typed)
        return std::nullopt;
    return app::completeSaveName(*save.typed, dir_);
}

std::optional<QString> ScriptedServices::openFileName() {
    record(Event::Kind::OpenDialog, {});
    if (picks_.empty()) {
        failDialog(QStringLiteral("the open-file dialog opened and no answer was queued "
                                  "(write pick FILE or pick cancel before the action)"));
        return std::nullopt;
    }
    const QueuedPick pick = picks_.front();
    picks_.pop_front();
    if (!pick.file)
        return std::nullopt;
    // A relative name is taken from dir_ and an absolute one stands as it is: with dir_ /tmp/x,
    // a/../b.txt gives /tmp/x/b.txt. Whether the file exists is not checked.
    return QDir::cleanPath(QDir(dir_).absoluteFilePath(*pick.file));
}

void ScriptedServices::openDocument(const QString& name) {
    record(Event::Kind::Open, name);
}

} // namespace quorvex::scenarios
