/*
 * Plays one parsed scenario against the real editor window and stops at the first statement that
 * does not hold. runScenario builds a Run, whose loop passes each statement to execute, which
 * drives widgets, changes files in the working directory or checks either. The program's dialogs
 * go through ScriptedServices, which holds the queued answers and a list of events; a check takes
 * the oldest event off, and an action is refused while one is left. A failed check throws Failure,
 * which Run::run turns into an Outcome with line and reason. The caller gets that outcome while
 * the session still exists, and the session is closed after that.
 */
#include "scenario_run.h"

#include "describe.h"
#include "keys.h"
#include "scripted_services.h"

#include "app/editor_session.h"
#include "app/main_window.h"
#include "app/preview_memo.h"
#include "editors/text.h"
#include "store/record_file.h"
#include "store/working_files.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <memory>

namespace quorvex::scenarios {

namespace {

using editors::fromBytes;
using editors::toBytes;

// A statement that did not hold; the scenario stops there.
struct Failure {
    // The finished text for the report. Run::run adds the number of the statement's line when it
    // catches the Failure.
    QString reason;
};

// Being noreturn, it can stand at the end of functions that return a value, such as find and
// control, with no return after it.
[[noreturn]] void fail(QString reason) {
    throw Failure{std::move(reason)};
}

// The object names by which scenarios address the two windows; find compares against them.
const QString kMainWindow = QStringLiteral("TForm1");
const QString kAboutWindow = QStringLiteral("TForm2");

// The length is passed along, so zero bytes inside the text do not cut it short.
QByteArray bytesOf(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Lines ended by CR LF; a last line without an end still counts, an empty file has none.
QList<QByteArray> crlfLines(const QByteArray& bytes) {
    // "a\r\nb" gives "a" and "b", and "a\r\n" gives just "a". A lone LF is no line end here and
    // stays inside its line.
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0) {
            lines << bytes.mid(from);
            break;
        }
        lines << bytes.mid(from, end - from);
        // Skips both bytes of the line end. After a final CR LF this equals the size and the loop
        // stops, so no empty last line is added.
        from = end + 2;
    }
    return lines;
}

QString quotedBytes(const QByteArray& bytes) {
    // The qualified name reaches the string_view function of the enclosing namespace. Unqualified,
    // the name would find this function, which hides the other one.
    return scenarios::quotedBytes(std::string_view(bytes.constData(), bytes.size()));
}

// The window a control belongs to (a QAction: the window of the widget that holds it).
QWidget* ownerWindow(QObject* object) {
    // The object itself is tried first, then its parents. An object with no widget in its chain
    // gives nullptr.
    for (QObject* o = object; o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window();
    return nullptr;
}

// The main window's own windows (the Problems window) belong to it: their controls are
// named as the main window's are.
bool belongsTo(QObject* object, QWidget* window) {
    // Climbs from a window to the window of its parent widget until `window` turns up or no parent
    // is left, so a control in a child window of a child window counts as well.
    for (QWidget* owner = ownerWindow(object); owner;
         owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr)
        if (owner == window)
            return true;
    return false;
}

// QTabWidget keeps its pages in an inner QStackedWidget. Both levels are checked, so a page of a
// plain QStackedWidget is not taken for a notebook page. A widget without a parent gives false, as
// qobject_cast accepts null.
bool isNotebookPage(const QWidget* w) {
    const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// Shown unless the program hid it, its window or a panel it sits on. A notebook page that
// is not in front hides nothing.
bool shownByProgram(const QWidget* w) {
    // isVisible alone would not do: it is false for each control on a page that is behind another.
    // The walk looks for an explicit hide on each level instead and lets the window's own
    // visibility decide at the top. QStackedWidget hides its back pages explicitly, hence the
    // exception for them.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow())
            return p->isVisible();
        if (!isNotebookPage(p) && p->isHidden())
            return false;
    }
    return false;
}

// The control that holds the focus, seen through Qt's unnamed inner widgets (the tab bar
// of a notebook, the line edit of a combo box).
QWidget* namedFocus() {
    QWidget* f = QApplication::focusWidget();
    // Stops at the window at the latest, so an unnamed control that has the focus may give its
    // window. With no focus at all the result is null, which nameOf prints as "nothing".
    while (f && !f->isWindow() &&
           (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))))
        f = f->parentWidget();
    return f;
}

// For failure messages: falls back to the class name for a widget without an object name.
QString nameOf(const QWidget* w) {
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

void settle() {
    // The program defers some work (its first activation) to the event loop.
    for (int pass = 0; pass < 4; ++pass) {
        // processEvents does not carry out deleteLater requests, so they are sent by hand.
        // Handling one event may post another, which is why there is more than one pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The state of one scenario, from construction to shutDown. Files the program works on are
// resolved against the current directory, golden files against the folder of the scenario.
class Run {
public:
    explicit Run(const QString& scenarioFile)
        : scenarioDir_(QFileInfo(scenarioFile).absolutePath()), workDir_(QDir::currentPath()) {
        // The current directory must already be the scenario's working directory when a Run is
        // made, because the services receive it here. Clock and locale start from fixed values, so
        // results do not depend on the machine; the clock and locale statements replace them.
        services_.setDirectory(workDir_);
        services_.setClock(QDateTime(QDate(2024, 12, 14), QTime(13, 18, 5)));
        services_.setLocale(QLocale(QStringLiteral("en_GB")));
    }

    Outcome run(const Script& script, const std::function<void(int)>& beforeStatement) {
        for (const Statement& st : script.statements) {
            // Called outside the try block: an exception from the callback leaves run instead of
            // being reported as a failed statement.
            beforeStatement(st.line);
            // Must come before execute: events carry a line number, which the messages print as
            // "during line N".
            services_.setLine(st.line);
            try {
                // Only actions insist that earlier dialogs were checked. Checks and queued answers
                // may stand between an action and the expect statement for its dialog.
                if (st.phase == Phase::Action)
                    noEventLeft(QStringLiteral("before this action"));
                execute(st);
                // A dialog that went wrong leaves its reason with the services, to be fetched once
                // the statement is done, since Qt does not support exceptions passing through its
                // event handling. If execute itself failed, that reason is reported and this one
                // is not asked for.
                if (auto failure = services_.takeDialogFailure())
                    fail(*failure);
            } catch (const Failure& f) {
                return {false, st.line, f.reason};
            } catch (const std::exception& e) {
                // Other exceptions, such as the one args.at() throws for a missing argument, also
                // become a failure at this line rather than ending the run of scenarios.
                return {false, st.line, QString::fromUtf8(e.what())};
            }
        }
        // The closing checks have no line of their own and are reported on the last statement's.
        // The script must hold at least one statement, since back() of an empty container is
        // undefined.
        const int last = script.statements.back().line;
        try {
            // Unchecked dialogs come first: when a scenario leaves both a dialog and an unused
            // answer, the dialog is the reason given.
            noEventLeft(QStringLiteral("at the end of the scenario"));
            noAnswerLeft();
        } catch (const Failure& f) {
            return {false, last, f.reason};
        }
        return {};
    }

    // Settling after the session is gone lets deletions it deferred run while the services still
    // exist.
    void shutDown() {
        session_.reset();
        settle();
    }

private:
    // Maps each operation to one helper, with the arguments by position. Failures leave as
    // exceptions, so a helper that returns has succeeded.
    void execute(const Statement& st) {
        // Access goes through at(), so a missing argument throws instead of reading past the end.
        // yes() is true for the exact word "yes" and false for any other text.
        const auto text = [&](std::size_t i) -> const QString& { return st.args.at(i).text; };
        const auto number = [&](std::size_t i) { return st.args.at(i).number; };
        const auto yes = [&](std::size_t i) { return st.args.at(i).text == QLatin1String("yes"); };
        switch (st.op) {
        case Op::Screen:
            services_.setScreenWidth(static_cast<int>(number(0)));
            break;
        case Op::Clock:
            // The T is quoted in the format to stand for itself, as in 2024-12-14T13:18:05.
            services_.setClock(
                QDateTime::fromString(text(0), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
            break;
        case Op::Locale:
            services_.setLocale(QLocale(text(0)));
            break;
        case Op::Leftover:
            // Script text becomes bytes through the editors' own conversion. expectFileLine and
            // expectField convert their expected text the same way, so the two sides can be
            // compared byte by byte.
            writeFile(text(0), bytesOf(toBytes(text(1))));
            break;
        case Op::Start:
            start();
            break;
        case Op::Type:
            type(text(0), text(1));
            break;
        case Op::Click:
            click(text(0));
            break;
        case Op::Select:
            select(text(0), number(1));
            break;
        case Op::Choose:
            choose(text(0), number(1));
            break;
        case Op::Menu:
            menu(text(0));
            break;
        case Op::Press:
            press(text(0), text(1));
            break;
        case Op::MouseClick:
            mouseClick(text(0), number(1), Qt::NoModifier);
            break;
        case Op::MouseCtrlClick:
            mouseClick(text(0), number(1), Qt::ControlModifier);
            break;
        case Op::MouseDrag:
            mouseDrag(text(0), number(1), number(2));
            break;
        case Op::Activate:
            requireRunning();
            // Calls the window's method directly, so nothing depends on the window system
            // delivering an activation.
            mainWindow().clickedIntoWindow();
            settle();
            break;
        case Op::Close:
            requireRunning();
            // The result of close() is not looked at, as the program may refuse to close; a
            // scenario finds out with expect running.
            mainWindow().close();
            settle();
            break;
        case Op::Tab:
            showPage(text(0));
            break;
        case Op::Answer:
            // The statement's line goes into the queue with the answer, so noAnswerLeft can say
            // which one was left over.
            services_.queueAnswer({yes(0), st.line});
            break;
        case Op::SaveCancel:
            // No value stands for cancel, here and for pick; a file name stands for the user's
            // choice.
            services_.queueSave({std::nullopt, st.line});
            break;
        case Op::Save:
            services_.queueSave({text(0), st.line});
            break;
        case Op::PickCancel:
            services_.queuePick({std::nullopt, st.line});
            break;
        case Op::Pick:
            services_.queuePick({text(0), st.line});
            break;
        case Op::Remove:
            remove(text(0));
            break;
        case Op::Mkdir:
            makeDirectory(text(0));
            break;
        case Op::Write:
            writeFile(text(0), bytesOf(toBytes(text(1))));
            break;
        case Op::Copy:
            // The source, argument 0, lies beside the scenario, and the target, argument 1, in the
            // working directory.
            writeFile(text(1), readGolden(text(0)));
            break;
        case Op::Record:
            setField(text(0), number(1), text(2), text(3));
            break;
        case Op::ExpectMessage:
            expectEvent(Event::Kind::Message, text(0));
            break;
        case Op::ExpectConfirm:
            expectEvent(Event::Kind::Confirm, text(0));
            break;
        case Op::ExpectError:
            expectEvent(Event::Kind::Error, text(0));
            break;
        case Op::ExpectSaveDialog:
            // File dialogs are matched by kind alone, so the empty text is not compared.
            expectEvent(Event::Kind::SaveDialog, {});
            break;
        case Op::ExpectOpenDialog:
            expectEvent(Event::Kind::OpenDialog, {});
            break;
        case Op::ExpectOpen:
            expectEvent(Event::Kind::Open, text(0));
            break;
        case Op::ExpectQuiet:
            // An empty `when` leaves the message without a closing phrase such as "before this
            // action".
            noEventLeft({});
            break;
        case Op::ExpectText:
            expectText(text(0), text(1));
            break;
        case Op::ExpectCaption:
            expectCaption(text(0), text(1));
            break;
        case Op::ExpectDrawn:
            expectDrawn(text(0), text(1));
            break;
        case Op::ExpectItems:
            expectItems(text(0), st.args.at(1).texts);
            break;
        case Op::ExpectSelected:
            expectSelected(text(0), number(1));
            break;
        case Op::ExpectChecked:
            expectChecked(text(0), yes(1));
            break;
        case Op::ExpectShown:
            expectShown(text(0), yes(1));
            break;
        case Op::ExpectGeometry:
            expectGeometry(text(0),
                           QRect(static_cast<int>(number(1)), static_cast<int>(number(2)),
                                 static_cast<int>(number(3)), static_cast<int>(number(4))));
            break;
        case Op::ExpectTabNext:
            expectTabNext(text(0), text(1));
            break;
        case Op::ExpectPreview:
            expectPreview(text(0));
            break;
        case Op::ExpectPreviewLine:
            expectPreviewLine(number(0), text(1));
            break;
        case Op::ExpectPreviewLines:
            expectPreviewLines(number(0));
            break;
        case Op::ExpectFileSize:
            expectFileSize(text(0), number(1));
            break;
        case Op::ExpectFileAbsent:
            expectFileAbsent(text(0));
            break;
        case Op::ExpectFileSame:
            expectFileSame(text(0), text(1));
            break;
        case Op::ExpectFileLine:
            expectFileLine(text(0), number(1), text(2));
            break;
        case Op::ExpectRecords:
            expectRecords(text(0), number(1));
            break;
        case Op::ExpectField:
            expectField(text(0), number(1), text(2), text(3));
            break;
        case Op::ExpectRunning:
            expectRunning(yes(0));
            break;
        case Op::ExpectProblems:
            expectProblems(number(0));
            break;
        case Op::ExpectProblem:
            expectProblem(number(0), number(1), text(2));
            break;
        }
    }

    // ---- the window and its controls ----

    void start() {
        session_ = app::EditorSession::open(services_);
        // Set even when open returned no session. That is how mainWindow tells a program that did
        // not start from a scenario that has not reached its start.
        started_ = true;
        if (session_)
            session_->show();
        settle();
    }

    // The gate to the window for the other helpers: it fails with a reason instead of returning
    // null, so callers need no check. The reference holds until shutDown.
    app::TForm1& mainWindow() {
        if (!started_)
            fail(QStringLiteral("the window does not exist before start"));
        if (!session_)
            fail(QStringLiteral(
                "the program did not start (its directory is in use by another copy)"));
        return session_->mainWindow();
    }

    // False before start as well, and when the program did not start; it does not fail in either
    // case.
    bool running() { return session_ && session_->mainWindow().isVisible(); }

    void requireRunning() {
        // Called for its failures: a missing start or a failed one is reported as such, not as a
        // program that has ended.
        mainWindow();
        if (!running())
            fail(QStringLiteral("the main window is no longer shown: the program has ended"));
    }

    QWidget* aboutWindow() {
        mainWindow();
        QWidget* found = nullptr;
        // topLevelWidgets lists hidden windows too. If several bear the name, a visible one
        // replaces a hidden one found earlier, so a closed About window does not stand in for the
        // open one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == kAboutWindow &&
                (!found || (w->isVisible() && !found->isVisible())))
                found = w;
        if (!found)
            fail(QStringLiteral("there is no About window (no window named TForm2)"));
        return found;
    }

    // TForm1, TForm2, a control of the main window, or TForm2.NAME.
    QObject* find(const QString& name) {
        if (name == kMainWindow)
            return &mainWindow();
        if (name == kAboutWindow)
            return aboutWindow();
        // "Edit1" means window TForm1 and child Edit1, while "TForm2.Button1" is split at its
        // first dot. A window name other than the two known ones is refused before any search.
        QString windowName = kMainWindow;
        QString child = name;
        if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) {
            windowName = name.left(dot);
            child = name.mid(dot + 1);
            if (windowName != kMainWindow && windowName != kAboutWindow)
                fail(QStringLiteral("%1: no window is named %2 (the windows are TForm1 and TForm2)")
                         .arg(name, windowName));
        }
        QWidget* window =
            windowName == kMainWindow ? static_cast<QWidget*>(&mainWindow()) : aboutWindow();
        // An empty name, as in "TForm1.", skips the search and ends in the failure below.
        // findChildren searches the whole tree under the window, and the first match that belongs
        // to it is taken.
        if (!child.isEmpty())
            for (QObject* o : window->findChildren<QObject*>(child))
                if (belongsTo(o, window))
                    return o;
        fail(QStringLiteral("%1 has no control named %2").arg(windowName, quoted(child)));
    }

    // find with a type check; derived classes pass. `what` is a phrase with its article for the
    // message, as in "Edit1 is a QLineEdit, not a button or check box".
    template <class T> T* control(const QString& name, const char* what) {
        QObject* o = find(name);
        if (auto* t = qobject_cast<T*>(o))
            return t;
        fail(QStringLiteral("%1 is a %2, not %3")
                 .arg(name, QString::fromLatin1(o->metaObject()->className()),
                      QString::fromLatin1(what)));
    }

    // Menu items are refused here, because a QAction is no widget.
    QWidget* widget(const QString& name) { return control<QWidget>(name, "a control"); }

    // A user reaches only what is shown and enabled.
    void requireUsable(QWidget* w, const QString& name) {
        // The window is looked at first, so a control in a closed window is blamed on the window
        // and not on the control.
        if (!w->window()->isVisible())
            fail(QStringLiteral("%1 cannot be used: its window %2 is not shown")
                     .arg(name, nameOf(w->window())));
        // A control on a notebook page that is not in front passes this check; requireOnScreen is
        // the stricter one.
        if (!shownByProgram(w))
            fail(QStringLiteral("%1 cannot be used: the program hides it").arg(name));
        // isEnabled is also false when a parent is disabled, so a control in a disabled panel is
        // refused.
        if (!w->isEnabled())
            fail(QStringLiteral("%1 cannot be used: it is disabled").arg(name));
    }

    // Usable, and on screen: Qt hands the focus and events to a control that is not on
    // screen as well; a user cannot reach it. `act` says what was to be done to it.
    void requireOnScreen(QWidget* w, const QString& name, const char* act) {
        requireUsable(w, name);
        // Controls the program hid have already failed in requireUsable, so what is left here is a
        // page behind another one.
        if (!w->isVisible())
            fail(QStringLiteral("%1 cannot %2: it is not on screen (its notebook page is not in "
                                "front; bring it with tab)")
                     .arg(name, QLatin1String(act)));
    }

    void giveFocus(QWidget* w, const QString& name) {
        requireOnScreen(w, name, "take the focus");
        QWidget* window = w->window();
        // activateWindow is a request that the window system may grant late or not at all.
        // setActiveWindow makes Qt regard the window as active at once; without an active window,
        // setFocus would not change focusWidget().
        window->activateWindow();
        QApplication::setActiveWindow(window);
        w->setFocus(Qt::OtherFocusReason);
        settle();
        QWidget* f = QApplication::focusWidget();
        // A compound control may pass the focus on to an inner widget, which counts as having it.
        if (f && (f == w || w->isAncestorOf(f)))
            return;
        // The focus policy is consulted after the focus has failed to arrive, to choose the better
        // reason.
        if (w->focusPolicy() == Qt::NoFocus)
            fail(QStringLiteral("%1 cannot take the focus: it does not accept it").arg(name));
        fail(QStringLiteral("%1 cannot take the focus: it stays on %2").arg(name, nameOf(f)));
    }

    void type(const QString& name, const QString& text) {
        // Replaces the whole content rather than adding to it. requireUsable is enough here, so a
        // box on a page that is not in front can be filled without a tab statement.
        QObject* o = find(name);
        if (auto* edit = qobject_cast<QLineEdit*>(o)) {
            requireUsable(edit, name);
            // Read-only stops the user, not a call to insert from code, so it has to be checked
            // here. The same goes for the memo below.
            if (edit->isReadOnly())
                fail(QStringLiteral("%1 is read-only").arg(name));
            // Replacing the selection emits what typing emits (textEdited as well).
            edit->selectAll();
            edit->insert(text);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(o)) {
            requireUsable(memo, name);
            if (memo->isReadOnly())
                fail(QStringLiteral("%1 is read-only").arg(name));
            memo->selectAll();
            memo->insertPlainText(text);
        } else {
            fail(QStringLiteral("%1 is a %2, not an edit box")
                     .arg(name, QString::fromLatin1(o->metaObject()->className())));
        }
        settle();
    }

    void click(const QString& name) {
        auto* button = control<QAbstractButton>(name, "a button or check box");
        // click() does nothing on a disabled button; without this check the statement would pass
        // with no effect.
        requireUsable(button, name);
        button->click();
        settle();
    }

    void select(const QString& name, qint64 index) {
        auto* list = control<QListWidget>(name, "a list box");
        requireUsable(list, name);
        // Items count from 0, so a list of three takes 0 to 2. The message lists what the list
        // holds.
        if (index < 0 || index >= list->count())
            fail(QStringLiteral("%1 has no item %2 (it holds %3)")
                     .arg(name)
                     .arg(index)
                     .arg(itemList(items(list))));
        const int row = static_cast<int>(index);
        // Selects the row and drops any other selection. The list reports a change of row only
        // when there is one; the signals below are sent either way, so choosing the current item
        // again still counts as a click.
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        // A click's signals; QListWidget turns clicked into itemClicked itself.
        const QModelIndex item = list->model()->index(row, 0);
        emit list->pressed(item);
        emit list->clicked(item);
        settle();
    }

    void choose(const QString& name, qint64 index) {
        auto* box = control<QComboBox>(name, "a drop-down list");
        requireUsable(box, name);
        if (index < 0 || index >= box->count())
            fail(QStringLiteral("%1 has no item %2 (it holds %3)")
                     .arg(name)
                     .arg(index)
                     .arg(itemList(items(box))));
        const int i = static_cast<int>(index);
        box->setCurrentIndex(i);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so both signals are sent by hand. The index is set first, so handlers already see the
        // new item.
        emit box->activated(i);
        emit box->textActivated(box->itemText(i));
        settle();
    }

    void menu(const QString& name) {
        requireRunning();
        auto* action = control<QAction>(name, "a menu item");
        // trigger() ignores a disabled action silently, so the state is checked first. Of an item
        // that is both disabled and hidden, the message says disabled.
        if (!action->isEnabled() || !action->isVisible())
            fail(QStringLiteral("menu item %1 cannot be chosen: it is %2")
                     .arg(name, action->isEnabled() ? QStringLiteral("hidden")
                                                    : QStringLiteral("disabled")));
        action->trigger();
        settle();
    }

    void press(const QString& name, const QString& keyName) {
        QWidget* w = widget(name);
        giveFocus(w, name);
        const KeyStroke stroke = *keyStroke(keyName); // the script's reader checked the name
        // Each press is a keystroke of its own, as after a pause: type-ahead starts a new
        // search rather than adding to the last one (Space counts as type-ahead too).
        QGuiApplication::styleHints()->setKeyboardInputInterval(0);
        // With an interval of 0, a pause must still be longer than 0 ms to count; the sleep makes
        // sure the clock has moved on.
        QThread::msleep(2);
        // The focus may sit in an inner widget of the named control, and that is where a real
        // keystroke would go.
        QWidget* target = QApplication::focusWidget();
        if (stroke.character)
            QTest::keyClick(target, stroke.character, stroke.modifiers);
        else
            QTest::keyClick(target, stroke.key, stroke.modifiers);
        releaseModifiers(target, stroke.modifiers);
        settle();
    }

    // The keyboard state after a stroke with a modifier held: the key released, as the
    // window system reports it. Qt would otherwise go on taking it for held.
    static void releaseModifiers(QWidget* target, Qt::KeyboardModifiers modifiers) {
        // One release for each of the two modifiers that was held, so a stroke with both sends
        // two; without a modifier nothing is sent.
        if (modifiers & Qt::ControlModifier)
            QTest::keyRelease(target, Qt::Key_Control, Qt::NoModifier);
        if (modifiers & Qt::ShiftModifier)
            QTest::keyRelease(target, Qt::Key_Shift, Qt::NoModifier);
    }

    // ---- the mouse on a list ----

    QListWidget* listOnScreen(const QString& name) {
        // The phrase fits the message of requireOnScreen, giving "ListBox1 cannot be clicked: it
        // is not on screen ...".
        auto* list = control<QListWidget>(name, "a list box");
        requireOnScreen(list, name, "be clicked");
        return list;
    }

    // The centre of item `index`, scrolled into view as a user would scroll to it.
    QPoint itemCentre(QListWidget* list, const QString& name, qint64 index) {
        if (index >= list->count())
            fail(QStringLiteral("%1 has no item %2 (it holds %3)")
                     .arg(name)
                     .arg(index)
                     .arg(itemList(items(list))));
        QListWidgetItem* item = list->item(static_cast<int>(index));
        // Scrolling comes before the rectangle is read, because visualItemRect gives viewport
        // coordinates that change as the list scrolls. The mouse events go to the viewport too, so
        // the point fits them unchanged.
        list->scrollToItem(item);
        settle();
        return list->visualItemRect(item).center();
    }

    // The middle of the empty area below the last item, with the list scrolled to its end.
    QPoint blankArea(QListWidget* list, const QString& name) {
        list->scrollToBottom();
        settle();
        // `below` is the first free row of pixels, hence the 1 added to bottom(), which is the
        // last row of the item. With a height of 100 and a last item that ends at 59, below is 60
        // and the click lands at (60 + 100) / 2 = 80. An empty list gives 0 and the click lands at
        // 50.
        const int height = list->viewport()->height();
        const int below = list->count() == 0
                              ? 0
                              : list->visualItemRect(list->item(list->count() - 1)).bottom() + 1;
        // Two free rows are the least accepted. At a height of 100, 99 fails, while 98 gives the
        // point 99, the last row inside the viewport.
        if (below >= height - 1)
            fail(QStringLiteral("%1 has no empty area below its last item: its %2 items fill it")
                     .arg(name)
                     .arg(list->count()));
        return {list->viewport()->width() / 2, (below + height) / 2};
    }

    void mouseClick(const QString& name, qint64 index, Qt::KeyboardModifiers modifiers) {
        QListWidget* list = listOnScreen(name);
        // A negative index asks for the blank area below the items, not for an item.
        const QPoint at = index < 0 ? blankArea(list, name) : itemCentre(list, name, index);
        QTest::mousePress(list->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, modifiers, at);
        releaseModifiers(list, modifiers);
        settle();
    }

    void mouseDrag(const QString& name, qint64 from, qint64 to) {
        QListWidget* list = listOnScreen(name);
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          itemCentre(list, name, from));
        // Worked out after the press, since bringing the second item into view may scroll the
        // list. The start point has been used by then and cannot go stale.
        const QPoint end = itemCentre(list, name, to);
        QTest::mouseMove(list->viewport(), end);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, end);
        settle();
    }

    void showPage(const QString& page) {
        auto* notebook = control<QTabWidget>(QStringLiteral("TabbedNotebook1"), "a notebook");
        QStringList pages;
        for (int i = 0; i < notebook->count(); ++i) {
            if (notebook->tabText(i) == page) {
                // Blocks the notebook's own signals, so handlers connected to its page change are
                // not called, neither now nor while settling. The inner tab bar is a separate
                // object whose signals still pass, so the page does switch.
                const QSignalBlocker quiet(notebook);
                notebook->setCurrentIndex(i);
                settle();
                return;
            }
            pages << quoted(notebook->tabText(i));
        }
        fail(QStringLiteral("the notebook has no page %1 (its pages: %2)")
                 .arg(quoted(page), pages.join(QLatin1String(", "))));
    }

    // ---- dialogs ----

    void expectEvent(Event::Kind kind, const QString& text) {
        // Looks at the oldest event alone: dialogs must be checked in the order they appeared.
        const Event wanted{kind, text, 0};
        QString want = describe(wanted);
        // The text of an error is matched as a part, and the wording of the message has to say so.
        if (kind == Event::Kind::Error)
            want = QStringLiteral("error containing ") + quoted(text);
        auto& events = services_.events();
        if (events.empty())
            fail(QStringLiteral("expected %1, saw no unchecked dialog").arg(want));
        const Event seen = events.front();
        // File dialogs match without text, errors when they contain the expected part, and the
        // other kinds when the text is equal.
        const bool textMatches =
            kind == Event::Kind::SaveDialog || kind == Event::Kind::OpenDialog ||
            (kind == Event::Kind::Error ? seen.text.contains(text) : seen.text == text);
        // Kinds are compared before texts. An expected message that met a confirmation box reads:
        // expected message "Bye", saw confirm "Close Program?...".
        if (seen.kind != kind)
            fail(QStringLiteral("expected %1, saw %2 (during line %3)")
                     .arg(want, describe(seen))
                     .arg(seen.line));
        if (!textMatches) {
            if (kind == Event::Kind::Error)
                fail(QStringLiteral("expected %1, saw %2").arg(want, describe(seen)));
            // The first word of the description names the kind, so the reason starts with, say,
            // "message text:" and then tells where the two texts part.
            fail(QStringLiteral("%1 text: %2")
                     .arg(describe(wanted).section(QLatin1Char(' '), 0, 0),
                          textMismatch(text, seen.text)));
        }
        // Taken off only after a match, which makes the next event the one for the next check.
        events.pop_front();
    }

    void noEventLeft(const QString& when) {
        const auto& events = services_.events();
        if (events.empty())
            return;
        QString reason = QStringLiteral("unexpected %1 (during line %2)")
                             .arg(describe(events.front()))
                             .arg(events.front().line);
        // The oldest event is spelled out and the others are counted: three events give "and 2
        // more unchecked".
        if (events.size() > 1)
            reason += QStringLiteral(" and %1 more unchecked").arg(events.size() - 1);
        if (!when.isEmpty())
            reason += QLatin1Char(' ') + when;
        fail(reason);
    }

    void noAnswerLeft() {
        // A leftover answer means that a dialog the scenario counted on did not open. The queues
        // are checked in the order answers, saves, picks, and the first leftover ends the
        // scenario.
        if (!services_.answers().empty()) {
            const QueuedAnswer& a = services_.answers().front();
            fail(QStringLiteral(
                     "answer %1 (line %2) was never used: no confirmation box asked for it")
                     .arg(yesNo(a.yes))
                     .arg(a.line));
        }
        if (!services_.saves().empty()) {
            const QueuedSave& s = services_.saves().front();
            fail(QStringLiteral("save %1 (line %2) was never used: no save dialog opened")
                     .arg(s.typed ? quoted(*s.typed) : QStringLiteral("cancel"))
                     .arg(s.line));
        }
        if (!services_.picks().empty()) {
            const QueuedPick& p = services_.picks().front();
            fail(QStringLiteral("pick %1 (line %2) was never used: no open-file dialog opened")
                     .arg(p.file ? quoted(*p.file) : QStringLiteral("cancel"))
                     .arg(p.line));
        }
    }

    // ---- what the window shows ----

    app::PreviewMemo* memo1() {
        QObject* o = find(QStringLiteral("Memo1"));
        // dynamic_cast goes by the C++ type, so it does not depend on the class having Qt
        // meta-object data of its own.
        if (auto* memo = dynamic_cast<app::PreviewMemo*>(o))
            return memo;
        fail(QStringLiteral("Memo1 is a %1, not the preview")
                 .arg(QString::fromLatin1(o->metaObject()->className())));
    }

    // Reads the texts in list order; the overload below does the same for drop-down lists. Both
    // serve the checks and the messages about an index out of range.
    static QStringList items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    void expectText(const QString& name, const QString& expected) {
        QObject* o = find(name);
        QString seen;
        // Tried first, so a preview is read through its own lines() even if it should match one of
        // the later casts too. The lines are joined by LF, and the expected text must separate
        // them the same way.
        if (auto* preview = dynamic_cast<app::PreviewMemo*>(o))
            seen = preview->lines().join(QLatin1Char('\n'));
        else if (auto* edit = qobject_cast<QLineEdit*>(o))
            seen = edit->text();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(o))
            seen = memo->toPlainText();
        else if (auto* rich = qobject_cast<QTextEdit*>(o))
            seen = rich->toPlainText();
        else
            fail(QStringLiteral("%1 is a %2, not an edit box or memo")
                     .arg(name, QString::fromLatin1(o->metaObject()->className())));
        if (seen != expected)
            fail(QStringLiteral("%1 text: %2").arg(name, textMismatch(expected, seen)));
    }

    void expectCaption(const QString& name, const QString& expected) {
        QObject* o = find(name);
        QString seen;
        auto* w = qobject_cast<QWidget*>(o);
        // A window is judged by its title before its class is looked at. The other captions are
        // taken raw: the & that marks a shortcut letter in a button or menu text is part of the
        // comparison.
        if (w && w->isWindow())
            seen = w->windowTitle();
        else if (auto* label = qobject_cast<QLabel*>(o))
            seen = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(o))
            seen = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(o))
            seen = group->title();
        else if (auto* action = qobject_cast<QAction*>(o))
            seen = action->text();
        else
            fail(QStringLiteral("%1 is a %2, which has no caption")
                     .arg(name, QString::fromLatin1(o->metaObject()->className())));
        if (seen != expected)
            fail(QStringLiteral("%1 caption: %2").arg(name, textMismatch(expected, seen)));
    }

    void expectDrawn(const QString& name, const QString& expected) {
        auto* label = control<QLabel>(name, "a label");
        const QString caption = label->text();
        // Follows QLabel's own rule: text counts as rich when the format says so, or when the
        // format is automatic and the text looks like markup.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(caption));
        QString seen = caption;
        if (rich) {
            QTextDocument document;
            // Reduces the markup to the text a user reads: "<b>Hi</b>" is compared as "Hi" here,
            // while expectCaption would compare it with its tags.
            document.setHtml(caption);
            seen = document.toPlainText();
        }
        if (seen != expected)
            fail(QStringLiteral("%1 drawn: %2").arg(name, textMismatch(expected, seen)));
    }

    void expectItems(const QString& name, const QStringList& expected) {
        QObject* o = find(name);
        QStringList seen;
        if (auto* list = qobject_cast<QListWidget*>(o))
            seen = items(list);
        else if (auto* box = qobject_cast<QComboBox*>(o))
            seen = items(box);
        else
            fail(QStringLiteral("%1 is a %2, not a list")
                     .arg(name, QString::fromLatin1(o->metaObject()->className())));
        if (seen == expected)
            return;
        // Up to this many items on both sides, the message shows both lists in full; beyond it,
        // just the counts and the first difference.
        constexpr qsizetype kListed = 8;
        if (seen.size() <= kListed && expected.size() <= kListed)
            fail(QStringLiteral("%1 holds %2, expected %3")
                     .arg(name, itemList(seen), itemList(expected)));
        qsizetype at = 0;
        // If one list is the start of the other, this stops at the end of the shorter one. Nine
        // items against the same nine and a tenth give item 9, with "no item" on the short side.
        // The number counts from 0, as in select.
        while (at < seen.size() && at < expected.size() && seen[at] == expected[at])
            ++at;
        const auto itemAt = [at](const QStringList& l) {
            return at < l.size() ? quoted(l[at]) : QStringLiteral("no item");
        };
        fail(QStringLiteral(
                 "%1 holds %2 items, expected %3; first difference at item %4: expected %5, saw %6")
                 .arg(name)
                 .arg(seen.size())
                 .arg(expected.size())
                 .arg(at)
                 .arg(itemAt(expected), itemAt(seen)));
    }

    void expectSelected(const QString& name, qint64 expected) {
        QObject* o = find(name);
        // -1 stands for no selection, so a scenario can ask for that as well. An empty choice in a
        // QComboBox is -1 too.
        int seen = -1;
        if (auto* list = qobject_cast<QListWidget*>(o)) {
            // The highlighted item; the current item alone (the focus frame) is no selection.
            const QList<QListWidgetItem*> selected = list->selectedItems();
            seen = selected.isEmpty() ? -1 : list->row(selected.front());
        } else if (auto* box = qobject_cast<QComboBox*>(o)) {
            seen = box->currentIndex();
        } else {
            fail(QStringLiteral("%1 is a %2, not a list")
                     .arg(name, QString::fromLatin1(o->metaObject()->className())));
        }
        if (seen != expected)
            fail(QStringLiteral("%1 selected item: expected %2, saw %3")
                     .arg(name)
                     .arg(expected)
                     .arg(seen));
    }

    void expectChecked(const QString& name, bool expected) {
        auto* box = control<QAbstractButton>(name, "a check box");
        // A plain push button reports itself as unticked, so without this check an expected "no"
        // would hold for a control that cannot be ticked at all.
        if (!box->isCheckable())
            fail(QStringLiteral("%1 is a %2 that cannot be ticked")
                     .arg(name, QString::fromLatin1(box->metaObject()->className())));
        if (box->isChecked() != expected)
            fail(QStringLiteral("%1 ticked: expected %2, saw %3")
                     .arg(name, yesNo(expected), yesNo(box->isChecked())));
    }

    void expectShown(const QString& name, bool expected) {
        QWidget* w = widget(name);
        // A control on a notebook page behind another counts as shown, while one in a closed
        // window does not.
        const bool seen = w->isWindow() ? w->isVisible() : shownByProgram(w);
        if (seen != expected)
            fail(QStringLiteral("%1 shown: expected %2, saw %3")
                     .arg(name, yesNo(expected), yesNo(seen)));
    }

    void expectGeometry(const QString& name, const QRect& expected) {
        // Relative to the parent widget; for a window it leaves out the frame.
        const QRect seen = widget(name)->geometry();
        if (seen != expected)
            fail(QStringLiteral("%1 geometry: expected %2 %3 %4 %5, saw %6 %7 %8 %9")
                     .arg(name)
                     .arg(expected.x())
                     .arg(expected.y())
                     .arg(expected.width())
                     .arg(expected.height())
                     .arg(seen.x())
                     .arg(seen.y())
                     .arg(seen.width())
                     .arg(seen.height()));
    }

    void expectTabNext(const QString& name, const QString& nextName) {
        // Both names are looked up before the focus moves, so a misspelt second name fails before
        // any key is sent.
        QWidget* from = widget(name);
        QWidget* next = widget(nextName);
        giveFocus(from, name);
        // Sends a real Tab key to the widget that has the focus, so the program's own key handling
        // takes part, not just Qt's tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        // Steps out of unnamed inner widgets, so landing on the tab bar of a notebook counts as
        // landing on the notebook.
        QWidget* seen = namedFocus();
        if (seen != next)
            fail(QStringLiteral("Tab from %1: expected the focus on %2, saw it on %3")
                     .arg(name, nextName, nameOf(seen)));
    }

    void expectPreview(const QString& golden) {
        const QStringList seen = memo1()->lines();
        // The golden file is split at CR LF and kept as bytes. Each shown line is converted to
        // bytes for the comparison, and the golden line is turned into text just for the message.
        const QList<QByteArray> expected = crlfLines(readGolden(golden));
        const qsizetype common = std::min(seen.size(), expected.size());
        for (qsizetype i = 0; i < common; ++i)
            if (bytesOf(toBytes(seen[i])) != expected[i])
                fail(QStringLiteral("Memo1 line %1 differs from %2: %3")
                         .arg(i + 1)
                         .arg(golden, textMismatch(fromBytes(expected[i].toStdString()), seen[i])));
        if (seen.size() != expected.size())
            fail(QStringLiteral(
                     "Memo1 holds %1 lines, %2 holds %3; the first line that only one of them "
                     "holds is line %4: %5")
                     .arg(seen.size())
                     .arg(golden)
                     .arg(expected.size())
                     .arg(common + 1)
                     .arg(seen.size() > expected.size() ? quoted(seen[common])
                                                        : quotedBytes(expected[common])));
    }

    void expectPreviewLine(qint64 line, const QString& expected) {
        const QStringList& lines = memo1()->lines();
        if (line > lines.size())
            fail(QStringLiteral("Memo1 holds %1 lines; there is no line %2")
                     .arg(lines.size())
                     .arg(line));
        const QString& seen = lines[line - 1];
        if (seen != expected)
            fail(QStringLiteral("Memo1 line %1: %2").arg(line).arg(textMismatch(expected, seen)));
    }

    void expectPreviewLines(qint64 expected) {
        const qsizetype seen = memo1()->lines().size();
        if (seen != expected)
            fail(QStringLiteral("Memo1 holds %1 lines, expected %2").arg(seen).arg(expected));
    }

    // ---- the config check ----

    void expectProblems(qint64 expected) {
        const auto& problems = mainWindow().problems();
        // When the count is wrong, the first problem found is quoted to show what the check
        // tripped over; with none found, that part is empty.
        if (static_cast<qint64>(problems.size()) != expected)
            fail(QStringLiteral("the check found %1 problems, expected %2%3")
                     .arg(problems.size())
                     .arg(expected)
                     .arg(problems.empty() ? QString()
                                           : QStringLiteral(" (first: line %1: %2)")
                                                 .arg(problems.front().line)
                                                 .arg(fromBytes(problems.front().text()))));
    }

    void expectProblem(qint64 k, qint64 line, const QString& text) {
        const auto& problems = mainWindow().problems();
        if (k > static_cast<qint64>(problems.size()))
            fail(QStringLiteral("the check found %1 problems, so no problem %2")
                     .arg(problems.size())
                     .arg(k));
        // Problems count from 1 in scenarios, so problem 1 is element 0.
        const auto& problem = problems[static_cast<std::size_t>(k - 1)];
        const QString seen = fromBytes(problem.text());
        // The line must be exact, while the text need only be contained in the problem's text.
        if (static_cast<qint64>(problem.line) != line || !seen.contains(text))
            fail(QStringLiteral("problem %1: expected line %2 containing %3, saw line %4: %5")
                     .arg(k)
                     .arg(line)
                     .arg(quoted(text))
                     .arg(problem.line)
                     .arg(quoted(seen)));
    }

    void expectRunning(bool expected) {
        // Uses running() rather than mainWindow(), which would fail before start. That way "no"
        // can be checked without a window.
        const bool seen = running();
        if (seen != expected)
            fail(QStringLiteral("running: expected %1, saw %2").arg(yesNo(expected), yesNo(seen)));
    }

    // ---- files ----

    static QString pathOf(const QString& file) { return QDir::current().absoluteFilePath(file); }

    QByteArray readGolden(const QString& golden) {
        // Golden names are relative to the scenario's folder, not to the working directory the
        // program writes in.
        const QString path = QDir(scenarioDir_).absoluteFilePath(golden);
        // A directory of that name counts as missing too. The message gives the full path, as the
        // short name does not say where the search took place.
        if (!QFileInfo(path).isFile())
            fail(QStringLiteral("the golden file %1 is missing (looked for %2)").arg(golden, path));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read the golden file %1: %2").arg(golden, f.errorString()));
        return f.readAll();
    }

    // FILE, which must exist and not be a directory.
    static QFileInfo existingFile(const QString& file) {
        // Separates a missing file from a directory, so callers can give a fitting reason before
        // they open or measure anything.
        const QFileInfo info(pathOf(file));
        if (!info.exists())
            fail(QStringLiteral("%1 does not exist").arg(file));
        if (info.isDir())
            fail(QStringLiteral("%1 is a directory").arg(file));
        return info;
    }

    static QByteArray readFile(const QString& file) {
        QFile f(existingFile(file).filePath());
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1: %2").arg(file, f.errorString()));
        return f.readAll();
    }

    static void removeAny(const QString& file) {
        const QString path = pathOf(file);
        const QFileInfo info(path);
        // A link to a directory is removed as a link. Treating it as a directory would delete the
        // contents of its target.
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively()
                                                               : QFile::remove(path);
        if (!removed)
            fail(QStringLiteral("cannot remove %1").arg(file));
    }

    static bool present(const QString& file) {
        // exists() follows links and is false for one whose target is gone; the second test makes
        // such a link count as present.
        const QFileInfo info(pathOf(file));
        return info.exists() || info.isSymLink();
    }

    static void remove(const QString& file) {
        // Removing something that is not there fails, so a scenario cannot rest on a file the
        // program did not write.
        if (!present(file))
            fail(QStringLiteral("cannot remove %1: it does not exist").arg(file));
        removeAny(file);
    }

    static void makeDirectory(const QString& file) {
        // Anything in the way that is not a directory is removed first. A directory that already
        // exists is kept with its contents, and mkpath counts that as success.
        if (present(file) && !QFileInfo(pathOf(file)).isDir())
            removeAny(file);
        if (!QDir().mkpath(pathOf(file)))
            fail(QStringLiteral("cannot make the directory %1").arg(file));
    }

    static void writeFile(const QString& file, const QByteArray& bytes) {
        // A directory in the file's place is removed with all it holds, the reverse of what
        // makeDirectory does.
        if (QFileInfo(pathOf(file)).isDir())
            removeAny(file);
        QFile f(pathOf(file));
        // Flushing is part of the condition, so bytes that do not reach the file are reported here
        // and not lost when the file closes. The order matters: nothing is written unless opening
        // worked.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
            !f.flush())
            fail(QStringLiteral("cannot write %1: %2").arg(file, f.errorString()));
    }

    static const store::RecordLayout& layoutOf(const QString& file) {
        // Looks at the file name without its folder, so a copy in a subdirectory has the same
        // layout as the original.
        const auto* working = store::findWorkingFile(QFileInfo(file).fileName().toStdString());
        // Known files that do not consist of records have no layout and are refused as well; the
        // message lists those that do.
        if (!working || !working->layout) {
            QStringList names;
            for (const auto& w : store::kWorkingFiles)
                if (w.layout)
                    names << QString::fromLatin1(w.name.data(),
                                                 static_cast<qsizetype>(w.name.size()));
            fail(QStringLiteral("%1 is not a record file of the program (those are %2)")
                     .arg(file, names.join(QLatin1String(", "))));
        }
        return working->layout();
    }

    static std::size_t fieldOf(const store::RecordLayout& layout, const QString& field) {
        if (auto index = layout.indexOf(field.toStdString()))
            return *index;
        // The names are views without a closing zero, so their length is passed along when the
        // message is put together.
        QStringList names;
        for (const auto& f : layout.fields())
            names << QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size()));
        fail(QStringLiteral("%1 has no field %2 (its fields: %3)")
                 .arg(QString::fromLatin1(layout.typeName().data(),
                                          static_cast<qsizetype>(layout.typeName().size())),
                      quoted(field), names.join(QLatin1String(", "))));
    }

    static store::RecordFile recordFile(const QString& file) {
        // Checked before opening, so a missing file gives a plain reason of its own.
        if (!QFileInfo(pathOf(file)).isFile())
            fail(QStringLiteral("%1 does not exist").arg(file));
        // encodeName gives the path in the form the file system expects, which matters for names
        // beyond ASCII.
        return store::RecordFile(QFile::encodeName(pathOf(file)).toStdString(), layoutOf(file));
    }

    static void setField(const QString& file, qint64 index, const QString& field,
                         const QString& text) {
        // A missing file holds no record yet: record 0 is appended to a new one.
        if (!present(file))
            writeFile(file, {});
        const store::RecordFile records = recordFile(file);
        const std::size_t fieldIndex = fieldOf(records.layout(), field);
        const auto count = static_cast<qint64>(records.count());
        // The index after the last record is allowed and means append. In a file of 2 records, 0
        // and 1 are changed, 2 is added and 3 is refused, so no gap can arise.
        if (index < 0 || index > count)
            fail(QStringLiteral("%1 holds %2 records; record %3 can be neither set nor appended")
                     .arg(file)
                     .arg(count)
                     .arg(index));
        const auto at = static_cast<std::size_t>(index);
        // An existing record is read first so that its other fields keep their values; an appended
        // one starts out from the layout.
        store::Record record =
            index == count ? store::Record(records.layout()) : records.readAt(at);
        record.setText(fieldIndex, toBytes(text));
        if (index == count)
            records.append(record);
        else
            records.overwriteAt(at, record);
    }

    // The size as the file system gives it, without opening the file: a file that another
    // holds open for itself (Windows' locks) has a size too.
    static void expectFileSize(const QString& file, qint64 expected) {
        const qint64 seen = existingFile(file).size();
        if (seen != expected)
            fail(
                QStringLiteral("%1 holds %2 bytes, expected %3").arg(file).arg(seen).arg(expected));
    }

    static void expectFileAbsent(const QString& file) {
        // A link with a missing target counts as present, so it fails this check.
        if (!present(file))
            return;
        const QFileInfo info(pathOf(file));
        fail(info.isDir() ? QStringLiteral("%1 exists, as a directory").arg(file)
                          : QStringLiteral("%1 exists (%2 bytes)").arg(file).arg(info.size()));
    }

    void expectFileSame(const QString& file, const QString& golden) {
        // The golden file is read first, so a misnamed golden file is reported before a missing
        // output file.
        const QByteArray expected = readGolden(golden);
        const QByteArray seen = readFile(file);
        // The verdict comes from the raw bytes; the split into lines below just finds the place to
        // report.
        if (seen == expected)
            return;
        const QList<QByteArray> e = crlfLines(expected);
        const QList<QByteArray> s = crlfLines(seen);
        // Finds the first line that differs, if both sides have it.
        for (qsizetype i = 0; i < std::min(e.size(), s.size()); ++i)
            if (e[i] != s[i])
                fail(QStringLiteral("%1 differs from %2 at line %3: %4")
                         .arg(file, golden)
                         .arg(i + 1)
                         .arg(textMismatch(fromBytes(e[i].toStdString()),
                                           fromBytes(s[i].toStdString()))));
        // Reached when the common lines agree, so the difference lies in extra lines or the final
        // line end. "a\r\n" against "a" gives 3 bytes in 1 line against 1 byte in 1 line.
        fail(QStringLiteral(
                 "%1 differs from %2: %3 bytes in %4 lines, expected %5 bytes in %6 lines")
                 .arg(file, golden)
                 .arg(seen.size())
                 .arg(s.size())
                 .arg(expected.size())
                 .arg(e.size()));
    }

    static void expectFileLine(const QString& file, qint64 line, const QString& text) {
        const QList<QByteArray> lines = crlfLines(readFile(file));
        // Lines count from 1 here as well, and a text after the last CR LF is a line too.
        if (line > lines.size())
            fail(QStringLiteral("%1 holds %2 lines; there is no line %3")
                     .arg(file)
                     .arg(lines.size())
                     .arg(line));
        const QByteArray& seen = lines[line - 1];
        const QByteArray expected = bytesOf(toBytes(text));
        // Bytes decide. The expected text is shown after the same conversion, so the message holds
        // what was really compared.
        if (seen != expected)
            fail(QStringLiteral("%1 line %2: %3")
                     .arg(file)
                     .arg(line)
                     .arg(textMismatch(fromBytes(expected.toStdString()),
                                       fromBytes(seen.toStdString()))));
    }

    static void expectRecords(const QString& file, qint64 expected) {
        const auto seen = static_cast<qint64>(recordFile(file).count());
        if (seen != expected)
            fail(QStringLiteral("%1 holds %2 records, expected %3")
                     .arg(file)
                     .arg(seen)
                     .arg(expected));
    }

    static void expectField(const QString& file, qint64 index, const QString& field,
                            const QString& text) {
        const store::RecordFile records = recordFile(file);
        const std::size_t fieldIndex = fieldOf(records.layout(), field);
        const auto count = static_cast<qint64>(records.count());
        // Unlike setField, the index after the last record is refused, as there is nothing to read
        // there.
        if (index < 0 || index >= count)
            fail(QStringLiteral("%1 holds %2 records; there is no record %3")
                     .arg(file)
                     .arg(count)
                     .arg(index));
        // Kept in a named local because text() hands back a string_view, which owns no characters
        // of its own.
        const store::Record record = records.readAt(static_cast<std::size_t>(index));
        const std::string_view seen = record.text(fieldIndex);
        const std::string expected = toBytes(text);
        if (seen != expected)
            fail(QStringLiteral("%1 record %2 %3: %4")
                     .arg(file)
                     .arg(index)
                     .arg(field, textMismatch(fromBytes(expected), fromBytes(seen))));
    }

    // Where golden files are looked up.
    QString scenarioDir_;
    QString workDir_;
    // Declared before session_, which is opened with it. Members are destroyed in reverse order,
    // so the session goes first even if shutDown was not called.
    ScriptedServices services_;
    std::unique_ptr<app::EditorSession> session_;
    // Tells "start has not been played" from "start was played but gave no session"; see
    // mainWindow.
    bool started_ = false;
};

} // namespace

// The current directory must be the scenario's working directory on entry. The script must not be
// empty, as Run::run reads its last statement.
Outcome runScenario(const QString& scenarioFile, const Script& script,
                    const std::function<void(int line)>& beforeStatement,
                    const std::function<void(const Outcome&)>& beforeShutDown) {
    Run run(scenarioFile);
    const Outcome outcome = run.run(script, beforeStatement);
    // Called before the session is closed, so the caller still finds the windows and files as the
    // last statement left them. The outcome is settled by now; nothing that happens while shutting
    // down changes it.
    beforeShutDown(outcome);
    run.shutDown();
    return outcome;
}

} // namespace quorvex::scenarios
