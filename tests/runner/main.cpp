// quorvex-scenarios: runs scenario files against the real main window.

#include "scenario_run.h"
#include "script.h"
#include "suite.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

using namespace quorvex::scenarios;

// Kept apart from 1, which stands for a failed scenario.
constexpr int kUsageError = 2;

// runParent() puts the list of statement forms in place of %1 through QString::arg(), which
// replaces every %1 it finds, so the text must not use that sequence for anything else.
const char kHelp[] = R"(Usage: quorvex-scenarios [OPTION]... FILE_OR_FOLDER...

Runs every scenario file (.scn) given, or found below a folder given (sorted by path),
each in a child process whose current directory is a fresh, empty temporary directory.
Prints one line per scenario, "ok PATH" or "FAIL PATH:LINE: reason", then
"N passed, N failed". Exit status: 0 when none failed, 1 when any failed, 2 on a usage
error (an unknown option, a path that does not exist, a file not named .scn, or no
scenario found at all).

Options:
  --keep             keep the temporary directories; their paths are printed on stderr
                     as "kept PATH: DIRECTORY"
  --timeout SECONDS  a scenario still running after this long fails (default 60)
  --jobs N           run up to N scenarios at once (default: the number of processors);
                     the report keeps the order of the scenarios
  --help             show this text

Children run on Qt's offscreen platform unless QT_QPA_PLATFORM is set. With
QUORVEX_SCREENSHOTS set to a folder, each scenario leaves a picture of the main window
there as it ends (NAME.png, after the scenario file), to look at the pages as a user sees
them.

Statements:
%1
NAME is a control's object name (TForm2.NAME for the About window's controls); TForm1
and TForm2 are the windows. The main window's own windows are named like its controls:
ProblemsWindow, with ProblemsSummary and ProblemsList. KEY is Enter, Escape, Tab,
Shift+Tab, Space, Ctrl+Space, Up, Down, Home, End, PageUp, PageDown, or one letter or
digit (type-ahead). FROM and TO are items of a list, from 0. DATETIME is written
2024-12-14T13:18:05 (local time), LOCALE as en_GB. INDEX counts from 0, LINE and K
from 1. FILE, GOLDEN, DOCUMENT and PAGE are words, or texts when they hold blanks
(save "cancel" saves a file named cancel, pick "cancel" picks one). A text is
written in double quotes with \" \\ \t \r \n; "ab"*3 repeats it; "a" + "b" joins texts.
${DIR} in a text is the scenario's temporary directory (absolute, no trailing /).
One statement a line; blank lines and lines whose first non-blank is # are skipped.
Defaults: screen 1024, clock 2024-12-14T13:18:05, locale en_GB.

Where the scenario language leaves a choice, this runner does the following:
  - A scenario is read whole before it runs. A line it cannot read (unknown statement,
    misplaced or missing word, unterminated text, unknown escape, a quote inside a
    word, no blank after a text) fails that scenario at that line without running any
    of it; the other scenarios still run. So do setup statements (screen, clock,
    locale, leftover) after start, an action before start, a second start, and a
    scenario with no start (reported at its last statement).
  - Answers are kept in three queues, one for confirmation boxes, one for save
    dialogs and one for open-file dialogs, each used in order. A box that opens with
    nothing queued is answered No (a file dialog: cancelled), and the action fails once
    it returns. pick FILE names the file as given, relative names taken in the
    scenario's temporary directory; unlike save, no extension is added.
  - Events left unchecked, and answers never used, fail the scenario at its last
    statement when it ends; before an action, an unchecked event fails that action.
  - An action needs its control usable: its window shown, the control not hidden by
    the program (as expect shown sees it), and enabled. type needs an edit box or an
    editable memo that is not read-only; it selects the whole text and types over it,
    so the box reports an edit as typing does.
  - select makes the item current and the only one selected, then gives the list a
    click's pressed and clicked signals (Qt turns clicked into itemClicked). choose
    sets the current item and emits activated and textActivated.
  - press and expect tab-next give the control the focus in its active window; a
    control on a notebook page that is not in front cannot take it (show the page with
    tab first). press then sends the key's press and release to the control that holds
    the focus, as the window system does; letters and digits carry their text, and
    presses that follow one another at once add up to one type-ahead search, as fast
    typing does.
  - mouse acts on the list's viewport through Qt's window-system event path: the
    left button goes down and up at the centre of the item (scrolled into view first,
    as a user would scroll to it), or in the middle of the empty area below the last
    item for blank (scrolled to the end; a list whose items fill it has no empty area,
    and the statement fails). ctrl-click holds Ctrl through press and release. drag
    presses on FROM, moves to TO (scrolled into view) and releases there. The list
    must be on screen (its notebook page in front). expect tab-next looks through Qt's inner widgets (a notebook's tab bar)
    to the control that holds them.
  - tab changes the notebook's page with its signals blocked.
  - expect shown: a window is shown when it is visible; a control when its window is
    visible and neither it nor a panel holding it is hidden (notebook pages excepted).
  - TForm2 is the top-level window named TForm2; when there is none, any statement
    that names it fails.
  - expect text of a memo joins its lines with \n (the preview: the lines it holds;
    a cleared preview holds none). Captions are compared as the control holds them.
  - expect error passes when the report contains TEXT; the other dialog checks need
    the exact text.
  - Golden files and FILE lines are split at CR LF; a last line without CR LF still
    counts, an empty file holds no line. A missing golden file fails.
  - record and expect records/field find the record layout by the file's name
    (CfgInfoTemp.DAT, ...). record makes a missing file, which holds no record, so
    only INDEX 0 is possible there; expect records and expect field need the file to
    exist. remove fails when FILE does not exist; write and copy replace a directory
    of that name; mkdir makes missing parent directories; expect file FILE absent
    fails for a directory as well.
  - expect selected: the list's selected item; the current item (the focus frame)
    does not count, so a list whose current item is not selected shows -1.
  - expect drawn: a label set to plain text shows its caption; a label that reads its
    caption as rich text (set so, or left automatic and the caption looks like markup)
    shows the text that the markup leaves, as a reader sees it.
  - A scenario that crashes or hangs fails at the statement that was running.
)";

// Writes to stderr, which leaves stdout to the results. It does not end the program: the caller
// still has to return kUsageError.
void usageError(const QString& reason) {
    std::fprintf(stderr, "quorvex-scenarios: %s\nTry 'quorvex-scenarios --help'.\n",
                 reason.toUtf8().constData());
}

// The mark at the start sets these lines apart from anything else the process writes to stdout.
void report(const QString& line) {
    std::fputs((QString::fromLatin1(kChildMark) + line + QLatin1Char('\n')).toUtf8().constData(),
               stdout);
    // Output to a pipe is buffered in blocks. Without the flush, a crash or a hang would hold back
    // the line that names the statement being run.
    std::fflush(stdout);
}

// A picture of the main window as the scenario ends, when asked for.
void saveScreenshot(const QString& scenarioFile) {
    const QString dir = qEnvironmentVariable("QUORVEX_SCREENSHOTS");
    // Unset and empty mean the same here: no picture is taken.
    if (dir.isEmpty())
        return;
    // If the main window was never opened or is hidden at the end, nothing is saved. Only the last
    // suffix of the scenario's name is dropped, so a.b.scn gives a.b.png.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TForm1") && w->isVisible())
            w->grab().save(QDir(dir).filePath(QFileInfo(scenarioFile).completeBaseName() +
                                              QStringLiteral(".png")));
}

// The child: one scenario in the current directory; the verdict goes to stdout.
int runOne(int argc, char* argv[], const QString& scenarioFile) {
    // This has to come before the QApplication is made, since its constructor picks the platform
    // plugin. A value that is already set wins, which lets the windows be watched on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // By default Qt asks the event loop to quit once the last window closes, which could cut off a
    // scenario that closes a window and has more statements to run.
    QApplication::setQuitOnLastWindowClosed(false);
    // Used for each way a scenario can end, including one that cannot be read or parsed. The
    // picture is taken before the verdict goes out, and when no window exists yet it is simply
    // skipped.
    const auto verdict = [&scenarioFile](const Outcome& o) {
        saveScreenshot(scenarioFile);
        if (o.ok) {
            report(QStringLiteral("ok"));
            return;
        }
        // A message is one line long. A line break inside the reason would split it, and the
        // second half would go out without the mark.
        QString reason = o.reason;
        reason.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        report(QStringLiteral("fail %1 %2").arg(o.line).arg(reason));
    };
    QFile file(scenarioFile);
    if (!file.open(QIODevice::ReadOnly)) {
        verdict({false, 1, QStringLiteral("cannot read the scenario: ") + file.errorString()});
    } else {
        // The whole file is parsed before anything runs, so an error near its end stops the
        // scenario before its first statement. The current directory is handed over as the
        // scenario's own, so it must be set before this process starts.
        const Script script = parseScript(QString::fromUtf8(file.readAll()), QDir::currentPath());
        if (script.error)
            verdict({false, script.error->line, script.error->reason});
        else
            runScenario(
                scenarioFile, script, [](int line) { report(QStringLiteral("line %1").arg(line)); },
                verdict);
    }
    // Sent after the verdict on all three paths, so its absence shows that the process did not get
    // this far.
    report(QStringLiteral("done"));
    // The status is 0 for a failed scenario too: the result travels in the lines on stdout, not in
    // the exit code.
    return 0;
}

int runParent(int argc, char* argv[]) {
    // A core application is enough here, because this process opens no window.
    QCoreApplication app(argc, argv);
    SuiteOptions options;
    // Guards against a processor count that cannot be found out, so that at least one job runs.
    options.jobs = std::max(1, QThread::idealThreadCount());
    const QStringList args = QCoreApplication::arguments().mid(1);
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A lone "-" counts as a path, and so does everything after "--": `-- --keep` names a file
        // or folder called --keep.
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            options.paths << a;
            continue;
        }
        // Reads the value that follows an option and steps over it by moving the loop's own index.
        // For `--jobs 4 a.scn` it leaves i on 4, and the loop goes on to a.scn. On failure the
        // target keeps its value and the caller returns at once.
        const auto number = [&](const QString& option, int& into) {
            bool ok = false;
            // A missing value leaves ok false, so it is refused in the same way as text, an
            // overflowing number or anything below 1.
            const int value = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || value < 1) {
                usageError(QStringLiteral("%1 needs a whole number of at least 1").arg(option));
                return false;
            }
            into = value;
            ++i;
            return true;
        };
        // Acts as soon as it is read: paths and valid options before it are ignored, but an
        // unknown option before it still ends in a usage error.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(QString::fromUtf8(kHelp).arg(statementForms()).toUtf8().constData(), stdout);
            return 0;
        } else if (a == QLatin1String("--keep")) {
            options.keep = true;
        } else if (a == QLatin1String("--timeout")) {
            if (!number(a, options.timeoutSeconds))
                return kUsageError;
        } else if (a == QLatin1String("--jobs")) {
            if (!number(a, options.jobs))
                return kUsageError;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else {
            usageError(QStringLiteral("unknown option %1").arg(a));
            return kUsageError;
        }
    }
    // Reached with options alone or with no arguments; nothing falls back to the current
    // directory.
    if (options.paths.isEmpty()) {
        usageError(QStringLiteral("no scenario file or folder given"));
        return kUsageError;
    }
    std::vector<ScenarioFile> scenarios;
    // A returned text means failure and is shown as the reason. Nothing has been run by then, so
    // one bad path stops the whole call.
    if (auto error = collectScenarios(options.paths, scenarios)) {
        usageError(*error);
        return kUsageError;
    }
    // The suite's result becomes the exit status of the program.
    return runSuite(scenarios, options);
}

} // namespace

int main(int argc, char* argv[]) {
    // Decided on the raw arguments, before any Qt application object exists, because the two roles
    // need different ones and a process can hold only one at a time. The child form must have
    // exactly three arguments; with any other number the option goes to the ordinary parsing,
    // which does not know it.
    if (argc == 3 && std::strcmp(argv[1], kRunOneOption) == 0)
        return runOne(argc, argv, QString::fromLocal8Bit(argv[2]));
    return runParent(argc, argv);
}
