// The runner's own reports: deliberately failing scenarios (tests/runner/failing) must
// fail at the right line with the right reason, and usage errors must exit with 2.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Path of the runner under test; this and the folder below come in as string macros. Report lines
// are compared with kFailing as spelled here, so the runner has to print paths in the same form.
const QString kRunner = QStringLiteral(QUORVEX_SCENARIOS_EXE);
const QString kFailing = QStringLiteral(QUORVEX_FAILING_DIR);

// What one run left behind. exitCode is -1 after a crash, so a crash cannot pass for the exit
// codes 1 or 2 that the tests ask for.
struct RunResult {
    int exitCode = -1;
    // Empty lines are dropped while splitting, so the size counts lines that hold text.
    QStringList out; // stdout lines
    QString err;
};

RunResult runRunner(const QStringList& args) {
    QProcess p;
    p.start(kRunner, args);
    p.waitForFinished(-1); // each scenario has the runner's own time limit
    RunResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Lines end in CR LF on Windows.
    r.out = QString::fromUtf8(p.readAllStandardOutput())
                .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The report line of one scenario of the failing folder.
std::optional<QString> lineFor(const RunResult& r, const QString& file) {
    // An "ok" line must match as a whole, while a FAIL line goes on after the path, as in "FAIL
    // DIR/no_pick.scn:3: ...". The colon in the prefix keeps a longer file name with the same
    // beginning from matching.
    const QString path = kFailing + QLatin1Char('/') + file;
    for (const QString& line : r.out)
        if (line == QStringLiteral("ok ") + path ||
            line.startsWith(QStringLiteral("FAIL ") + path + QLatin1Char(':')))
            return line;
    return std::nullopt;
}

// One scenario of the failing folder and the report line it must produce.
struct Case {
    const char* file;
    int line;           // 0: the scenario passes
    // Searched for anywhere in the line, so a fragment will do; it goes unused when line is 0.
    const char* reason; // a part of the reason
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.file;
}

// The file name up to its first dot becomes the test name, so that part must be unique. The
// passing scenario in the first row shows that failures around it leave an "ok" report alone.
const Case kCases[] = {
    {"control_passes.scn", 0, ""},
    {"wrong_text.scn", 4, "Edit1 text: expected \"abd\", saw \"abc\""},
    {"long_text.scn", 3, "expected 300 characters, saw 300; first difference at character 300"},
    {"unterminated.scn", 2, "unterminated text"},
    {"unknown_escape.scn", 2, "unknown escape \\q"},
    {"unknown_statement.scn", 2, "unknown statement \"frobnicate\""},
    {"missing_word.scn", 2, "H is missing (written: expect geometry NAME X Y W H)"},
    {"action_before_start.scn", 2, "click before start"},
    {"second_start.scn", 2, "a second start; the window was started on line 1"},
    {"setup_after_start.scn", 2, "screen must come before start (line 1)"},
    {"no_start.scn", 2, "the scenario has no start"},
    {"unchecked_before_action.scn", 3,
     "unexpected message \"Program will only look ok when screen is size: 1024x768. Otherwise it "
     "may lok a bit crappy. ;-)\" (during line 2) before this action"},
    {"unchecked_at_end.scn", 3,
     "unexpected message \"Program will only look ok when screen is size: 1024x768. Otherwise it "
     "may lok a bit crappy. ;-)\" (during line 2) at the end of the scenario"},
    {"no_answer.scn", 2,
     "the program asked \"Close Program? (Unless you have saved a config file, data will be "
     "lost)\" and no answer was queued"},
    {"unused_answer.scn", 3, "answer yes (line 2) was never used"},
    {"no_pick.scn", 3,
     "the open-file dialog opened and no answer was queued (write pick FILE or pick cancel "
     "before the action)"},
    {"unused_pick.scn", 3, "pick cancel (line 2) was never used: no open-file dialog opened"},
    {"wrong_event.scn", 4, "expected message \"Bye\", saw confirm \"Close Program?"},
    {"unknown_control.scn", 2, "TForm1 has no control named \"Button99\""},
    {"hidden_control.scn", 2, "Edit6 cannot be used: the program hides it"},
    {"hidden_window.scn", 2, "TForm2.Button1 cannot be used: its window TForm2 is not shown"},
    {"press_not_in_front.scn", 4, "Edit6 cannot take the focus: it is not on screen"},
    {"wrong_kind.scn", 2, "Edit1 is a QLineEdit, not a button or check box"},
    {"missing_golden.scn", 2, "the golden file golden/none.txt is missing"},
    {"unknown_field.scn", 2, "TSoundRec has no field \"Armor\""},
    {"file_differs.scn", 3,
     "a.txt differs from golden/two_lines.txt at line 2: expected \"second\", saw \"secund\""},
    {"empty_list.scn", 2, "ListBox1 holds no items, expected 1 item (\"A\")"},
    {"stops_at_first.scn", 2, "running: expected no, saw yes"},
};

// Shares one run of the whole folder among all cases; each case then looks up its own line.
class FailingFolder : public ::testing::TestWithParam<Case> {
protected:
    // Runs before the first case. Starting the runner in each case would play the whole folder
    // again for every row of kCases.
    static void SetUpTestSuite() { run_ = new RunResult(runRunner({kFailing})); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    // Valid from SetUpTestSuite to TearDownTestSuite; the cases read it and do not change it.
    static RunResult* run_;
};

RunResult* FailingFolder::run_ = nullptr;

TEST_P(FailingFolder, ReportsTheStatementAndTheReason) {
    const Case& c = GetParam();
    const auto line = lineFor(*run_, QString::fromLatin1(c.file));
    // ASSERT leaves the test here, so the optional is not dereferenced below when it is empty.
    ASSERT_TRUE(line) << "no report line for " << c.file;
    const QString path = kFailing + QLatin1Char('/') + QString::fromLatin1(c.file);
    if (c.line == 0) {
        EXPECT_EQ(*line, QStringLiteral("ok ") + path);
        return;
    }
    const QString prefix = QStringLiteral("FAIL %1:%2: ").arg(path).arg(c.line);
    EXPECT_TRUE(line->startsWith(prefix))
        << line->toStdString() << "\n does not start with " << prefix.toStdString();
    EXPECT_TRUE(line->contains(QString::fromUtf8(c.reason)))
        << line->toStdString() << "\n lacks " << c.reason;
}

// GoogleTest takes letters, digits and underscores in test names, so "wrong_text.scn" becomes
// "wrong_text".
INSTANTIATE_TEST_SUITE_P(Runner, FailingFolder, ::testing::ValuesIn(kCases), [](const auto& info) {
    return QString::fromLatin1(info.param.file).section(QLatin1Char('.'), 0, 0).toStdString();
});

TEST(RunnerReport, EndsWithTheTotalsAndExitsWithOneWhenAnyFailed) {
    const RunResult r = runRunner({kFailing});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_FALSE(r.out.isEmpty());
    qsizetype ok = 0;
    qsizetype failed = 0;
    // Stops one short of the end because the last line holds the totals. Each comparison adds 0 or
    // 1.
    for (qsizetype i = 0; i + 1 < r.out.size(); ++i) {
        ok += r.out[i].startsWith(QLatin1String("ok "));
        failed += r.out[i].startsWith(QLatin1String("FAIL "));
    }
    // Holds only when each line before the totals starts with "ok " or "FAIL ", so a stray line of
    // output fails here.
    EXPECT_EQ(ok + failed, r.out.size() - 1) << "every line but the last reports one scenario";
    EXPECT_EQ(r.out.last(), QStringLiteral("%1 passed, %2 failed").arg(ok).arg(failed));
    // Keeps the test from passing on a folder in which nothing fails.
    EXPECT_GT(failed, 0);
    // Sorted by path.
    QStringList sorted = r.out.mid(0, r.out.size() - 1);
    // The text after the first space, up to the first colon: "FAIL dir/a.scn:3: why" gives
    // "dir/a.scn". The leading word is left out so that ok and FAIL lines sort together.
    const auto pathOf = [](const QString& line) {
        return line.section(QLatin1Char(' '), 1).section(QLatin1Char(':'), 0, 0);
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](const QString& a, const QString& b) { return pathOf(a) < pathOf(b); });
    EXPECT_EQ(sorted, r.out.mid(0, r.out.size() - 1));
}

TEST(RunnerReport, ExitsWithZeroWhenAllPassed) {
    const RunResult r = runRunner({kFailing + QStringLiteral("/control_passes.scn")});
    EXPECT_EQ(r.exitCode, 0);
    // Compares the whole output, so an extra line fails the test too.
    EXPECT_EQ(r.out, QStringList({QStringLiteral("ok %1/control_passes.scn").arg(kFailing),
                                  QStringLiteral("1 passed, 0 failed")}));
}

TEST(RunnerReport, KeepLeavesTheScenarioDirectoryAndNamesIt) {
    const RunResult r =
        runRunner({QStringLiteral("--keep"), kFailing + QStringLiteral("/control_passes.scn")});
    ASSERT_EQ(r.exitCode, 0);
    // With --keep the runner names the directory on the error stream, after this mark and up to
    // the end of the line.
    const QString mark = QStringLiteral("kept %1/control_passes.scn: ").arg(kFailing);
    const qsizetype at = r.err.indexOf(mark);
    ASSERT_GE(at, 0) << r.err.toStdString();
    const QString dir =
        r.err.mid(at + mark.size()).section(QRegularExpression(QStringLiteral("\r?\n")), 0, 0);
    // The scenario has to leave kept.txt in its directory; reading it back shows that the
    // directory survived with its contents.
    QFile kept(dir + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << dir.toStdString();
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    kept.close(); // Windows removes no open file
    // The runner left the directory in place, so the test clears it away itself.
    EXPECT_TRUE(QDir(dir).removeRecursively());
}

// A command line that must be refused, and a part of the message that must explain why.
struct UsageCase {
    const char* name;
    QStringList args;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const UsageCase& c) {
    return os << c.name;
}

class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, ExitsWithTwoAndSaysWhy) {
    const RunResult r = runRunner(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    // Usage errors belong on the error stream; no scenario report may have been printed before the
    // refusal.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Runner, UsageError,
    ::testing::Values(
        UsageCase{"NoArguments", {}, "no scenario file or folder given"},
        UsageCase{"UnknownOption", {QStringLiteral("--bogus"), kFailing}, "unknown option --bogus"},
        UsageCase{"BadTimeout",
                  {QStringLiteral("--timeout"), QStringLiteral("soon"), kFailing},
                  "--timeout needs a whole number"},
        UsageCase{
            "MissingPath", {kFailing + QStringLiteral("/absent.scn")}, "no such file or folder"},
        UsageCase{"NotAScenario",
                  {kFailing + QStringLiteral("/golden/two_lines.txt")},
                  "not a scenario file (.scn)"},
        UsageCase{"NoScenarioInFolder",
                  {kFailing + QStringLiteral("/golden")},
                  "no scenario files (.scn) found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerHelp, DescribesTheStatements) {
    const RunResult r = runRunner({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    // Joined again because runRunner splits the output; blank lines of the help text are gone by
    // now.
    const QString text = r.out.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.startsWith(QLatin1String("Usage: quorvex-scenarios")));
    EXPECT_TRUE(text.contains(QLatin1String("expect file FILE line LINE TEXT")));
}

} // namespace

// A main of its own, so that a Qt application object exists while the tests run.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
