/*
 * Collects scenario files, runs each in a child process of its own and prints one result line for
 * each, in the order given. runSuite drives everything from one thread: it launches children up to
 * the job limit, then processes events until a process signal or a timeout marks a child done.
 * Only then does judge read the child's output and settle the verdict. The callbacks hold
 * references to the Child entries and to the running count, so both must stay in place until the
 * children have ended.
 */
#include "suite.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <set>

namespace quorvex::scenarios {

namespace {

// The end of a child's error output that a crash report shows.
constexpr qsizetype kStderrTail = 4000;

// Flushes after each line, so that results show at once and keep their order against lines sent to
// the other stream.
void printLine(FILE* to, const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), to);
    std::fflush(to);
}

// One scenario's child process and what it reported.
struct Child {
    ScenarioFile scenario;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTimer> timer;
    // Set once, by the finish callback in launch, however the child ended; runSuite judges no
    // child before that.
    bool done = false;
    bool timedOut = false;
    // Filled when no directory could be made or the process failed to start; judge then puts it
    // before the other explanations.
    QString startError;
};

struct Verdict {
    bool ok = false;
    int line = 1;
    QString reason;
};

// Reads the child's report lines and its way of ending.
Verdict judge(Child& child, int timeoutSeconds) {
    // Stays 0 until the child reports its first statement.
    int lastLine = 0;
    bool verdictSeen = false;
    bool closedDown = false;
    bool shuttingDown = false;
    Verdict verdict;
    const QString out = QString::fromUtf8(child.process->readAllStandardOutput());
    const QLatin1String mark(kChildMark);
    // A child's lines end in CR LF on Windows.
    for (const QString& line : out.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (!line.startsWith(mark))
            continue;
        const QString report = line.mid(mark.size());
        const QString kind = report.section(QLatin1Char(' '), 0, 0);
        if (kind == QLatin1String("line")) {
            lastLine = report.section(QLatin1Char(' '), 1, 1).toInt();
        } else if (kind == QLatin1String("ok")) {
            verdictSeen = shuttingDown = true;
            verdict = {true, 0, {}};
        } else if (kind == QLatin1String("fail")) {
            verdictSeen = shuttingDown = true;
            verdict = {false, report.section(QLatin1Char(' '), 1, 1).toInt(),
                       report.section(QLatin1Char(' '), 2)};
        } else if (kind == QLatin1String("done")) {
            closedDown = true;
        }
    }
    // A child has to exit with 0 even after a fail report; any other status is added to the reason
    // below.
    const bool normalEnd =
        child.process->exitStatus() == QProcess::NormalExit && child.process->exitCode() == 0;
    // A verdict alone is not enough: a child that reports ok and then crashes while closing down
    // counts as failed.
    if (!child.timedOut && normalEnd && verdictSeen && closedDown)
        return verdict;

    // The timeout is tested before the crash, because a child killed for taking too long can also
    // show up as crashed.
    QString how;
    if (!child.startError.isEmpty())
        how = QStringLiteral("the runner could not start a process for it: ") + child.startError;
    else if (child.timedOut)
        how = QStringLiteral("did not finish within %1 s").arg(timeoutSeconds);
    else if (child.process->exitStatus() == QProcess::CrashExit)
        how = QStringLiteral("crashed (signal %1)").arg(child.process->exitCode());
    else
        how = QStringLiteral("ended with exit status %1 without a verdict")
                  .arg(child.process->exitCode());
    Verdict failed{false, lastLine > 0 ? lastLine : 1, {}};
    if (shuttingDown) {
        failed.reason =
            how + QStringLiteral(" while the program was closed down after the scenario");
        // A failure already reported keeps its own line and comes first, as in "no such window;
        // then it crashed (signal 11) while the program was closed down after the scenario".
        if (!verdict.ok) {
            failed.line = verdict.line;
            failed.reason = verdict.reason + QStringLiteral("; then it ") + failed.reason;
        }
    } else {
        failed.reason =
            how + (lastLine > 0 ? QStringLiteral(" while running this statement") : QString());
    }
    return failed;
}

// Returns without waiting for the child. onDone is called once, when the child ends, fails to
// start or is given up after the timeout.
void launch(Child& child, const SuiteOptions& options, const std::function<void()>& onDone) {
    child.dir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                QStringLiteral("/quorvex-scenario-XXXXXX"));
    child.dir->setAutoRemove(!options.keep);
    child.process = std::make_unique<QProcess>();
    child.timer = std::make_unique<QTimer>();
    // The end of the process, a start error and the timeout can all lead here for the same child;
    // the done flag lets only the first one count.
    const auto finish = [&child, onDone] {
        if (child.done)
            return;
        child.done = true;
        child.timer->stop();
        onDone();
    };
    if (!child.dir->isValid()) {
        child.startError = QStringLiteral("no temporary directory: ") + child.dir->errorString();
        // Put off to the event loop, so that onDone does not run before launch has returned.
        QTimer::singleShot(0, finish);
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform already set in the environment is kept; otherwise the child runs without showing
    // windows.
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.process->setProcessEnvironment(env);
    child.process->setWorkingDirectory(QFileInfo(child.dir->path()).canonicalFilePath());
    child.process->setProgram(QCoreApplication::applicationFilePath());
    child.process->setArguments({QString::fromLatin1(kRunOneOption), child.scenario.absolute});
    QObject::connect(child.process.get(), &QProcess::finished, finish);
    QObject::connect(child.process.get(), &QProcess::errorOccurred,
                     [&child, finish](QProcess::ProcessError e) {
                         // Qt sends no finished signal after a failed start, so this case has to
                         // end the child itself. A crash does send one and is left to it.
                         if (e == QProcess::FailedToStart) {
                             child.startError = child.process->errorString();
                             finish();
                         }
                     });
    child.timer->setSingleShot(true);
    // timedOut is set before the kill, since finished may be delivered inside waitForFinished and
    // the flag must be there when the child is judged.
    QObject::connect(child.timer.get(), &QTimer::timeout, [&child, finish] {
        child.timedOut = true;
        child.process->kill();
        // Should the end of the killed process never be reported (seen under Wine), the
        // suite goes on without it.
        if (!child.process->waitForFinished(5000))
            finish();
    });
    // Started before the process, so that an error reported during start() stops a timer that is
    // already running.
    child.timer->start(options.timeoutSeconds * 1000);
    child.process->start();
}

} // namespace

// Returns the reason when a path is unusable, and nothing on success. On an error, out may already
// hold files from earlier paths.
std::optional<QString> collectScenarios(const QStringList& paths, std::vector<ScenarioFile>& out) {
    std::set<QString> seen;
    const auto add = [&](const QString& shown, const QString& path) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        // A file named twice, or named and also found in a folder, runs once, at its first place
        // and under its first name.
        if (seen.insert(absolute).second)
            out.push_back({shown, absolute});
    };
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            return QStringLiteral("no such file or folder: %1").arg(path);
        if (info.isDir()) {
            const QDir folder(info.absoluteFilePath());
            QStringList found;
            QDirIterator it(folder.path(), {QStringLiteral("*.scn")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                found << folder.relativeFilePath(it.next());
            // The iterator promises no order; sorting keeps the report the same from run to run.
            // Capitals come first: B.scn before a.scn.
            found.sort(Qt::CaseSensitive);
            for (const QString& relative : found)
                add(QDir::cleanPath(path + QLatin1Char('/') + relative), folder.filePath(relative));
        } else if (!path.endsWith(QLatin1String(".scn"))) {
            return QStringLiteral("not a scenario file (.scn): %1").arg(path);
        } else {
            add(QDir::cleanPath(path), path);
        }
    }
    // A folder without scenarios is an error only if the other paths gave none either.
    if (out.empty())
        return QStringLiteral("no scenario files (.scn) found in %1")
            .arg(paths.join(QLatin1String(", ")));
    return std::nullopt;
}

// Returns 0 if no scenario failed, otherwise 1. options.jobs must be at least 1, or nothing is
// launched and the loop does not end.
int runSuite(const std::vector<ScenarioFile>& scenarios, const SuiteOptions& options) {
    // Sized once and never grown, because the callbacks made in launch refer to the elements.
    std::vector<Child> children(scenarios.size());
    for (std::size_t i = 0; i < scenarios.size(); ++i)
        children[i].scenario = scenarios[i];
    std::size_t next = 0;    // the next to launch
    std::size_t printed = 0; // the report keeps the order of the scenarios
    int running = 0;
    int passed = 0;
    int failed = 0;
    // Wakes the wait below now and then: a wake-up that the system fails to give (seen
    // under Wine) then costs half a second instead of the whole run.
    QTimer tick;
    tick.start(500);
    while (printed < children.size()) {
        while (running < options.jobs && next < children.size()) {
            // Counted before the launch, so that the callback's decrement cannot come first.
            ++running;
            launch(children[next++], options, [&running] { --running; });
        }
        // Stops at the first child still running. If the second and third end before the first,
        // their output and directories are held until the first is reported.
        while (printed < children.size() && children[printed].done) {
            Child& child = children[printed++];
            const Verdict v = judge(child, options.timeoutSeconds);
            if (v.ok) {
                ++passed;
                printLine(stdout, QStringLiteral("ok ") + child.scenario.shown);
            } else {
                ++failed;
                QString reason = v.reason;
                // Keeps the report at one line for each scenario.
                reason.replace(QLatin1Char('\n'), QLatin1Char(' '))
                    .replace(QLatin1Char('\r'), QLatin1Char(' '));
                printLine(stdout, QStringLiteral("FAIL %1:%2: %3")
                                      .arg(child.scenario.shown)
                                      .arg(v.line)
                                      .arg(reason));
                // An ordinary failed expectation does not show the child's error output; a
                // timeout, a failed start or a crash does.
                const bool abnormal = child.timedOut || !child.startError.isEmpty() ||
                                      child.process->exitStatus() != QProcess::NormalExit;
                if (abnormal) {
                    // Cut after decoding, so that the cut cannot split a UTF-8 sequence.
                    const QString err =
                        QString::fromUtf8(child.process->readAllStandardError()).right(kStderrTail);
                    if (!err.trimmed().isEmpty())
                        printLine(stderr, QStringLiteral("--- error output of %1 ---\n%2")
                                              .arg(child.scenario.shown, err.trimmed()));
                }
            }
            if (options.keep && child.dir && child.dir->isValid())
                printLine(
                    stderr,
                    QStringLiteral("kept %1: %2").arg(child.scenario.shown, child.dir->path()));
            // Released here and not in finish, which runs inside signals of these same objects.
            // The process goes before its working directory, which is deleted with child.dir
            // unless options.keep is set.
            child.process.reset();
            child.timer.reset();
            child.dir.reset();
        }
        // Waits only when nothing is ready: no child to launch and none to report.
        const bool canLaunch = running < options.jobs && next < children.size();
        // The children's signals and timeouts arrive during this call; the next round then reports
        // the finished ones and fills the free places.
        if (printed < children.size() && !children[printed].done && !canLaunch)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    printLine(stdout, QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed));
    return failed == 0 ? 0 : 1;
}

} // namespace quorvex::scenarios
