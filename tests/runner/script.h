#pragma once

// Reading a scenario file: words and texts on each line, matched against the table of
// statement forms. The whole file is read before anything runs, so a malformed line never
// leaves a scenario half done.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvex::scenarios {

// The escapes a text may hold: the letter written after the backslash, and what it means.
struct TextEscape {
    char written;
    char meant;
};
inline constexpr TextEscape kTextEscapes[] = {
    {'"', '"'}, {'\\', '\\'}, {'t', '\t'}, {'r', '\r'}, {'n', '\n'},
};

enum class Op {
    Screen,
    Clock,
    Locale,
    Leftover,
    Start,
    Type,
    Click,
    Select,
    Choose,
    Menu,
    Press,
    MouseClick,
    MouseCtrlClick,
    MouseDrag,
    Activate,
    Close,
    Tab,
    Answer,
    SaveCancel,
    Save,
    PickCancel,
    Pick,
    Remove,
    Mkdir,
    Write,
    Copy,
    Record,
    ExpectMessage,
    ExpectConfirm,
    ExpectError,
    ExpectSaveDialog,
    ExpectOpenDialog,
    ExpectOpen,
    ExpectQuiet,
    ExpectText,
    ExpectCaption,
    ExpectDrawn,
    ExpectItems,
    ExpectSelected,
    ExpectChecked,
    ExpectShown,
    ExpectGeometry,
    ExpectTabNext,
    ExpectPreview,
    ExpectPreviewLine,
    ExpectPreviewLines,
    ExpectFileSize,
    ExpectFileAbsent,
    ExpectFileSame,
    ExpectFileLine,
    ExpectRecords,
    ExpectField,
    ExpectRunning,
    ExpectProblems,
    ExpectProblem,
};

// Where a statement may stand: setup only before `start`, actions only after it.
enum class Phase { Setup, Start, Action, Anytime };

// One filled-in placeholder of a form.
struct Arg {
    QString text;      // words and texts; for numbers, the word as written
    qint64 number = 0; // numbers; 1 for yes, 0 for no
    QStringList texts; // TEXT...
};

struct Statement {
    int line = 0;
    Op op{};
    Phase phase{};
    QString usage; // the form, as --help shows it
    std::vector<Arg> args;
};

struct SyntaxError {
    int line = 0;
    QString reason;
};

struct Script {
    std::vector<Statement> statements;
    std::optional<SyntaxError> error;
};

// Reads a whole scenario. `dir` replaces ${DIR} in texts.
Script parseScript(const QString& source, const QString& dir);

// The statement forms, one a line, for --help.
QString statementForms();

} // namespace quorvex::scenarios
