/*
 * Turns the source of a scenario into a list of checked statements, or into one error with the
 * line it was found on. parseScript takes the lines in order: Lexer cuts a line into words and
 * texts, matchStatement fits these against the forms of the statement table, and the phase of the
 * matched form decides whether the statement may stand before or after start. The first failure
 * ends the parse. The table holds the whole grammar as usage strings, which also serve for the
 * help text and the error messages, so a form changed there changes in all three places. The only
 * state kept from line to line is the growing script and the line of start.
 */
#include "script.h"

#include "keys.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <variant>

namespace quorvex::scenarios {

namespace {

// Texts longer than this are a mistake in the scenario, not a test input.
constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;

// A row of the table as a compile-time constant. forms() expands it into a Form, which is what the
// matching works on.
struct FormText {
    Op op;
    Phase phase;
    const char* usage;
};

// Every statement, written as --help shows it. Lower-case words are written as they stand;
// upper-case words are placeholders (see slotOf); a|b|c is one of the words listed.
constexpr FormText kForms[] = {
    {Op::Screen, Phase::Setup, "screen WIDTH"},
    {Op::Clock, Phase::Setup, "clock DATETIME"},
    {Op::Locale, Phase::Setup, "locale LOCALE"},
    {Op::Leftover, Phase::Setup, "leftover FILE TEXT"},
    {Op::Start, Phase::Start, "start"},
    {Op::Type, Phase::Action, "type NAME TEXT"},
    {Op::Click, Phase::Action, "click NAME"},
    {Op::Select, Phase::Action, "select NAME INDEX"},
    {Op::Choose, Phase::Action, "choose NAME INDEX"},
    {Op::Menu, Phase::Action, "menu NAME"},
    {Op::Press, Phase::Action, "press NAME KEY"},
    {Op::MouseClick, Phase::Action, "mouse NAME click INDEX|blank"},
    {Op::MouseCtrlClick, Phase::Action, "mouse NAME ctrl-click INDEX"},
    {Op::MouseDrag, Phase::Action, "mouse NAME drag FROM TO"},
    {Op::Activate, Phase::Action, "activate"},
    {Op::Close, Phase::Action, "close"},
    {Op::Tab, Phase::Action, "tab PAGE"},
    {Op::Answer, Phase::Anytime, "answer yes|no"},
    {Op::SaveCancel, Phase::Anytime, "save cancel"},
    {Op::Save, Phase::Anytime, "save FILE"},
    {Op::PickCancel, Phase::Anytime, "pick cancel"},
    {Op::Pick, Phase::Anytime, "pick FILE"},
    {Op::Remove, Phase::Anytime, "remove FILE"},
    {Op::Mkdir, Phase::Anytime, "mkdir FILE"},
    {Op::Write, Phase::Anytime, "write FILE TEXT"},
    {Op::Copy, Phase::Anytime, "copy GOLDEN FILE"},
    {Op::Record, Phase::Anytime, "record FILE INDEX FIELD TEXT"},
    {Op::ExpectMessage, Phase::Anytime, "expect message TEXT"},
    {Op::ExpectConfirm, Phase::Anytime, "expect confirm TEXT"},
    {Op::ExpectError, Phase::Anytime, "expect error TEXT"},
    {Op::ExpectSaveDialog, Phase::Anytime, "expect savedialog"},
    {Op::ExpectOpenDialog, Phase::Anytime, "expect opendialog"},
    {Op::ExpectOpen, Phase::Anytime, "expect open DOCUMENT"},
    {Op::ExpectQuiet, Phase::Anytime, "expect quiet"},
    {Op::ExpectText, Phase::Anytime, "expect text NAME TEXT"},
    {Op::ExpectCaption, Phase::Anytime, "expect caption NAME TEXT"},
    {Op::ExpectDrawn, Phase::Anytime, "expect drawn NAME TEXT"},
    {Op::ExpectItems, Phase::Anytime, "expect items NAME TEXT..."},
    {Op::ExpectSelected, Phase::Anytime, "expect selected NAME INDEX"},
    {Op::ExpectChecked, Phase::Anytime, "expect checked NAME yes|no"},
    {Op::ExpectShown, Phase::Anytime, "expect shown NAME yes|no"},
    {Op::ExpectGeometry, Phase::Anytime, "expect geometry NAME X Y W H"},
    {Op::ExpectTabNext, Phase::Anytime, "expect tab-next NAME NEXT"},
    {Op::ExpectPreview, Phase::Anytime, "expect preview GOLDEN"},
    {Op::ExpectPreviewLine, Phase::Anytime, "expect preview-line LINE TEXT"},
    {Op::ExpectPreviewLines, Phase::Anytime, "expect preview-lines N"},
    {Op::ExpectFileSize, Phase::Anytime, "expect file FILE size N"},
    {Op::ExpectFileAbsent, Phase::Anytime, "expect file FILE absent"},
    {Op::ExpectFileSame, Phase::Anytime, "expect file FILE same GOLDEN"},
    {Op::ExpectFileLine, Phase::Anytime, "expect file FILE line LINE TEXT"},
    {Op::ExpectRecords, Phase::Anytime, "expect records FILE N"},
    {Op::ExpectField, Phase::Anytime, "expect field FILE INDEX FIELD TEXT"},
    {Op::ExpectRunning, Phase::Anytime, "expect running yes|no"},
    {Op::ExpectProblems, Phase::Anytime, "expect problems N"},
    {Op::ExpectProblem, Phase::Anytime, "expect problem K LINE TEXT"},
};

enum class Slot {
    Literal,  // the word itself
    Word,     // NAME, NEXT, FIELD
    Choice,   // one of the words listed, a|b
    // Has no range check, so a negative number such as -5 is accepted here; use Count or Positive
    // where that must be refused.
    Integer,  // INDEX, X, Y
    Item,     // INDEX|blank: an item (from 0) or the list's empty area
    Key,      // KEY: a named key or a letter or digit
    Count,    // N, W, H: 0 or more
    Positive, // WIDTH, LINE: 1 or more
    Text,     // TEXT
    Texts,    // TEXT...: none or more
    Path,     // FILE, GOLDEN, DOCUMENT, PAGE: a word or a text
    DateTime,
    LocaleName,
};

// One blank-separated piece of a usage string. The word is kept beside the slot because it is
// compared with literals, split for choices and quoted in error messages.
struct Element {
    Slot slot;
    QString word; // the literal, the placeholder, or the choices
};

struct Form {
    Op op;
    Phase phase;
    QString usage;
    std::vector<Element> elements;
};

// Derives the kind of a piece from its spelling alone, so the order of the tests matters.
// INDEX|blank has to come before the general test for a bar, or it would become a choice that
// accepts just the words INDEX and blank. The bar has to come before the lower-case test, or
// yes|no would be taken for one literal.
Slot slotOf(const QString& word) {
    if (word == QLatin1String("INDEX|blank"))
        return Slot::Item;
    if (word.contains(QLatin1Char('|')))
        return Slot::Choice;
    if (word == word.toLower())
        return Slot::Literal;
    static const std::pair<const char*, Slot> placeholders[] = {
        {"NAME", Slot::Word},         {"NEXT", Slot::Word},         {"FIELD", Slot::Word},
        {"INDEX", Slot::Integer},     {"X", Slot::Integer},         {"Y", Slot::Integer},
        {"N", Slot::Count},           {"W", Slot::Count},           {"H", Slot::Count},
        {"FROM", Slot::Count},        {"TO", Slot::Count},          {"KEY", Slot::Key},
        {"WIDTH", Slot::Positive},    {"LINE", Slot::Positive},     {"K", Slot::Positive},
        {"TEXT", Slot::Text},         {"TEXT...", Slot::Texts},     {"FILE", Slot::Path},
        {"GOLDEN", Slot::Path},       {"DOCUMENT", Slot::Path},     {"PAGE", Slot::Path},
        {"DATETIME", Slot::DateTime}, {"LOCALE", Slot::LocaleName},
    };
    for (const auto& [name, slot] : placeholders)
        if (word == QLatin1String(name))
            return slot;
    // Ends the program the first time the table is expanded, so a new placeholder in a usage
    // string needs an entry in the list above before any scenario can be parsed.
    qFatal("statement table: unknown placeholder %s", qPrintable(word));
}

// Expands the table on the first call and keeps it for the rest of the run. The vector is not
// changed after that, which lets matchStatement hold pointers into it.
const std::vector<Form>& forms() {
    static const std::vector<Form> table = [] {
        std::vector<Form> out;
        for (const FormText& f : kForms) {
            Form form{f.op, f.phase, QString::fromLatin1(f.usage), {}};
            // Usage strings need exactly one blank between words: a second one would yield an
            // empty literal, which no token can match.
            for (const QString& word : form.usage.split(QLatin1Char(' ')))
                form.elements.push_back({slotOf(word), word});
            out.push_back(std::move(form));
        }
        return out;
    }();
    return table;
}

// isText records whether the value stood in quotes. The distinction outlives the quotes: 5 can
// fill an INDEX, while "5" cannot.
struct Token {
    bool isText = false;
    QString value;
};

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Splits one line into words and texts; joined and repeated texts become one text.
class Lexer {
public:
    // Keeps references, not copies, so both strings must outlive the lexer. A lexer serves one
    // line, since the position only moves on from the start.
    Lexer(const QString& line, const QString& dir) : line_(line), dir_(dir) {}

    // Returns nothing on success, otherwise the reason. On an error `out` may already hold the
    // tokens before the fault. joinPending is true from a `+` until the text that has to follow
    // it.
    std::optional<QString> run(std::vector<Token>& out) {
        bool joinPending = false;
        while (true) {
            skipBlanks();
            if (atEnd())
                break;
            const QChar c = line_[i_];
            if (c == QLatin1Char('"')) {
                QString piece;
                if (auto error = literal(piece))
                    return error;
                // The count applies to the piece just read, before any joining, so "a" + "b" * 3
                // gives abbb and not ababab.
                if (auto error = repetition(piece))
                    return error;
                // Rejects "a"b and "a""b", and also "a"*3x, where the x is left over behind the
                // count.
                if (!atEnd() && !isBlank(line_[i_]) && line_[i_] != QLatin1Char('+'))
                    return QStringLiteral("a blank must follow a text");
                if (joinPending)
                    out.back().value += piece;
                else
                    out.push_back({true, piece});
                // repetition() bounds a single piece; this bounds the sum once pieces have been
                // joined.
                if (out.back().value.size() > kMaxTextLength)
                    return QStringLiteral("the text is longer than %1 characters")
                        .arg(kMaxTextLength);
                joinPending = false;
                continue;
            }
            // A plus sign is the join operator only before a blank, a quote or the end of the
            // line. In front of anything else it begins an ordinary word, such as +5.
            if (c == QLatin1Char('+') && (i_ + 1 >= line_.size() || isBlank(line_[i_ + 1]) ||
                                          line_[i_ + 1] == QLatin1Char('"'))) {
                // Covers a plus at the start of the line, one after a word and two in a row.
                if (joinPending || out.empty() || !out.back().isText)
                    return QStringLiteral("`+` joins two texts; no text stands before it");
                joinPending = true;
                ++i_;
                continue;
            }
            if (joinPending)
                return QStringLiteral("`+` joins two texts; a word follows it");
            const qsizetype start = i_;
            while (!atEnd() && !isBlank(line_[i_])) {
                if (line_[i_] == QLatin1Char('"'))
                    return QStringLiteral("a quote inside the word \"%1\"; texts stand apart")
                        .arg(line_.mid(start, i_ - start + 1));
                ++i_;
            }
            out.push_back({false, line_.mid(start, i_ - start)});
        }
        if (joinPending)
            return QStringLiteral("`+` at the end of the line; it joins two texts");
        return std::nullopt;
    }

private:
    bool atEnd() const { return i_ >= line_.size(); }
    void skipBlanks() {
        while (!atEnd() && isBlank(line_[i_]))
            ++i_;
    }

    // Expects the position on the opening quote and leaves it just behind the closing one. Escapes
    // are decoded on the way, so an escaped quote does not end the text.
    std::optional<QString> literal(QString& piece) {
        ++i_; // the opening quote
        while (true) {
            if (atEnd())
                return QStringLiteral("unterminated text (no closing quote)");
            const QChar c = line_[i_++];
            if (c == QLatin1Char('"'))
                break;
            if (c != QLatin1Char('\\')) {
                piece += c;
                continue;
            }
            if (atEnd())
                return QStringLiteral("unterminated text (a backslash ends the line)");
            const QChar e = line_[i_++];
            const auto* escape =
                std::find_if(std::begin(kTextEscapes), std::end(kTextEscapes),
                             [e](const TextEscape& x) { return e == QLatin1Char(x.written); });
            if (escape == std::end(kTextEscapes))
                return QStringLiteral(
                           "unknown escape \\%1 in a text (known: \\\" \\\\ \\t \\r \\n)")
                    .arg(e);
            piece += QLatin1Char(escape->meant);
        }
        // Done per piece, after the escapes and before repetition and joining, so a ${DIR} split
        // over two joined texts is not replaced. Words do not pass through here: a path that uses
        // ${DIR} has to be written in quotes.
        piece.replace(QLatin1String("${DIR}"), dir_);
        return std::nullopt;
    }

    // Reads an optional `*` and count behind a text. Blanks may stand on both sides of the star.
    std::optional<QString> repetition(QString& piece) {
        const qsizetype back = i_;
        skipBlanks();
        if (atEnd() || line_[i_] != QLatin1Char('*')) {
            // Gives back the blanks that were skipped. Otherwise, in "a" b, the caller would find
            // the b directly behind the text and complain that a blank is missing.
            i_ = back;
            return std::nullopt;
        }
        ++i_;
        skipBlanks();
        const qsizetype start = i_;
        while (!atEnd() && line_[i_].isDigit())
            ++i_;
        bool ok = false;
        const qint64 times = line_.mid(start, i_ - start).toLongLong(&ok);
        // Also reached when there are no digits at all, or when the number does not fit into 64
        // bits.
        if (!ok)
            return QStringLiteral("`*` must be followed by a count");
        // Divides instead of multiplying so that a huge count cannot overflow, and checks before
        // any memory is taken. With 10 characters and a count of 2000000 the quotient is 8, and 10
        // exceeds it, so the text is refused. A count of 0 skips the division and gives an empty
        // text.
        if (times > 0 && piece.size() > kMaxTextLength / times)
            return QStringLiteral("the text is longer than %1 characters").arg(kMaxTextLength);
        piece = piece.repeated(times);
        return std::nullopt;
    }

    const QString& line_;
    const QString& dir_;
    qsizetype i_ = 0;
};

// Names a token for an error message. The content of a text is left out, as it can be millions of
// characters long.
QString describe(const Token& token) {
    return token.isText ? QStringLiteral("a text") : QStringLiteral("\"%1\"").arg(token.value);
}

// The result of trying one form. Either the statement is set, or `reached` and `reason` tell how
// far the form got and why it stopped.
struct Match {
    std::optional<Statement> statement;
    qsizetype reached = 0; // how many tokens matched before the mismatch
    QString reason;
};

// Fills one placeholder from `token`, or says why it does not fit.
std::optional<QString> fill(const Element& e, const Token& token, Arg& arg) {
    // Text and Path come first because they are the slots here that accept a quoted token; the
    // test below turns quoted tokens away for all others.
    if (e.slot == Slot::Text) {
        if (!token.isText)
            return QStringLiteral("%1 must be a text in double quotes, saw %2")
                .arg(e.word, describe(token));
        arg.text = token.value;
        return std::nullopt;
    }
    if (e.slot == Slot::Path) {
        arg.text = token.value;
        if (arg.text.isEmpty())
            return QStringLiteral("%1 is empty").arg(e.word);
        return std::nullopt;
    }
    if (token.isText)
        return QStringLiteral("%1 must be a word, not a text").arg(e.word);
    // The spelling is kept for numbers too, next to the converted value.
    arg.text = token.value;
    switch (e.slot) {
    case Slot::Choice:
        if (!e.word.split(QLatin1Char('|')).contains(token.value))
            return QStringLiteral("expected %1, saw \"%2\"").arg(e.word, token.value);
        return std::nullopt;
    case Slot::Key:
        if (!keyStroke(token.value))
            return QStringLiteral("KEY must be one of %1, or a letter or digit; saw \"%2\"")
                .arg(keyNames(), token.value);
        return std::nullopt;
    case Slot::Item:
        if (token.value == QLatin1String("blank")) {
            // Stands for the empty area. It cannot be mistaken for an item, because a written -1
            // is refused for this slot further down.
            arg.number = -1;
            return std::nullopt;
        }
        [[fallthrough]];
    case Slot::Integer:
    case Slot::Count:
    case Slot::Positive: {
        bool ok = false;
        arg.number = token.value.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("%1 must be a whole number, saw \"%2\"").arg(e.word, token.value);
        if ((e.slot == Slot::Count || e.slot == Slot::Item) && arg.number < 0)
            return QStringLiteral("%1 must not be negative, saw %2").arg(e.word, token.value);
        if (e.slot == Slot::Positive && arg.number < 1)
            return QStringLiteral("%1 counts from 1, saw %2").arg(e.word, token.value);
        return std::nullopt;
    }
    case Slot::DateTime:
        // Only checks the value, which is passed on as text. Impossible dates such as 2024-02-30
        // fail here as well as wrong spellings.
        if (!QDateTime::fromString(token.value, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).isValid())
            return QStringLiteral(
                       "expected a date and time such as 2024-12-14T13:18:05, saw \"%1\"")
                .arg(token.value);
        return std::nullopt;
    case Slot::LocaleName: {
        const QLocale locale(token.value);
        // QLocale falls back to the C locale for a name it does not know, so getting C without
        // having asked for it means the name is unknown.
        if (locale == QLocale::c() && token.value != QLatin1String("C"))
            return QStringLiteral("unknown locale \"%1\" (write a name such as en_GB)")
                .arg(token.value);
        return std::nullopt;
    }
    default:
        return std::nullopt; // Word
    }
}

// Walks the elements of the form and the tokens side by side. A literal uses up a token without
// leaving an argument, so args holds just the placeholders, in the order of the usage string:
// `expect file a.txt size 10` gives two arguments, a.txt and 10.
Match tryForm(const Form& form, const std::vector<Token>& tokens) {
    Statement st;
    st.op = form.op;
    st.phase = form.phase;
    st.usage = form.usage;
    qsizetype t = 0;
    for (const Element& e : form.elements) {
        // Takes all the tokens that are left, so it has to be the last element of a form. One
        // argument is added even when no text follows, which keeps the number of arguments the
        // same for every statement of that form.
        if (e.slot == Slot::Texts) {
            Arg arg;
            for (; t < static_cast<qsizetype>(tokens.size()); ++t) {
                if (!tokens[t].isText)
                    return {std::nullopt, t,
                            QStringLiteral("expected only texts, saw %1").arg(describe(tokens[t]))};
                arg.texts << tokens[t].value;
            }
            st.args.push_back(arg);
            continue;
        }
        if (t >= static_cast<qsizetype>(tokens.size()))
            return {std::nullopt, t, QStringLiteral("%1 is missing").arg(e.word)};
        const Token& token = tokens[t];
        if (e.slot == Slot::Literal) {
            if (token.isText || token.value != e.word)
                return {std::nullopt, t,
                        QStringLiteral("expected \"%1\", saw %2").arg(e.word, describe(token))};
        } else {
            Arg arg;
            if (auto why = fill(e, token, arg))
                return {std::nullopt, t, *why};
            st.args.push_back(arg);
        }
        ++t;
    }
    if (t < static_cast<qsizetype>(tokens.size()))
        return {std::nullopt, t,
                QStringLiteral("%1 too many after the statement").arg(describe(tokens[t]))};
    return {st, t, {}};
}

// Matches the tokens of one line; an error explains the forms of that statement.
std::variant<Statement, QString> matchStatement(const std::vector<Token>& tokens) {
    // Needs at least one token. parseScript skips blank lines, and any other line gives the lexer
    // either a token or an error.
    const Token& first = tokens.front();
    if (first.isText)
        return QStringLiteral("a statement starts with a word, not a text");
    // The forms that begin with the same literal words as the line.
    std::vector<const Form*> candidates;
    for (const Form& f : forms())
        if (f.elements.front().word == first.value)
            candidates.push_back(&f);
    if (candidates.empty())
        return QStringLiteral("unknown statement \"%1\"").arg(first.value);
    // The many checks share their first word, so the second one narrows the choice too. Without
    // this a misspelt check would be answered with the usage of every expect form.
    if (first.value == QLatin1String("expect")) {
        QStringList checks;
        std::vector<const Form*> same;
        for (const Form* f : candidates) {
            // Several forms can share a check, as the four for `file` do; it is listed once in the
            // message.
            if (!checks.contains(f->elements[1].word))
                checks << f->elements[1].word;
            if (tokens.size() > 1 && !tokens[1].isText && f->elements[1].word == tokens[1].value)
                same.push_back(f);
        }
        if (same.empty())
            return QStringLiteral("unknown check; expect is followed by one of: %1")
                .arg(checks.join(QLatin1String(", ")));
        candidates = same;
    }
    Match best;
    // Lower than any real position, so the first mismatch always replaces the empty result.
    best.reached = -1;
    for (const Form* f : candidates) {
        Match m = tryForm(*f, tokens);
        // The first form in table order that fits wins. Both `save cancel` and `save FILE` fit the
        // line save cancel, and the former wins because it is listed first. To name a file cancel,
        // write it in quotes, since a literal does not match a text.
        if (m.statement)
            return *m.statement;
        // The form that got furthest is most likely the one meant. For `expect file a.txt size x`
        // the size form stops at token 4 and the other file forms at token 3, so the message is
        // about the number. On a tie the earlier form is kept.
        if (m.reached > best.reached)
            best = m;
    }
    QStringList usages;
    for (const Form* f : candidates)
        usages << f->usage;
    return QStringLiteral("%1 (written: %2)").arg(best.reason, usages.join(QLatin1String(" | ")));
}

} // namespace

// Returns the statements in source order. When the error is set, the script still holds the
// statements read before it, so look at the error first.
Script parseScript(const QString& source, const QString& dir) {
    Script script;
    QStringList lines = source.split(QLatin1Char('\n'));
    // Taking the front is fine even for an empty source, because splitting it still gives one
    // empty line.
    if (lines.front().startsWith(QChar(0xFEFF))) // a byte order mark
        lines.front().remove(0, 1);
    // Line numbers begin at 1, which leaves 0 free to mean that no start has been seen yet.
    int startLine = 0;
    const auto fail = [&](int line, QString reason) {
        script.error = SyntaxError{line, std::move(reason)};
        return script;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        QString line = lines[i];
        // Lets files with CRLF line ends parse the same; the lexer does not count a carriage
        // return as a blank.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A # makes a comment only as the first character after any leading blanks. Behind a
        // statement it is read as an ordinary word.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        std::vector<Token> tokens;
        if (auto error = Lexer(line, dir).run(tokens))
            return fail(number, *error);
        auto matched = matchStatement(tokens);
        if (auto* error = std::get_if<QString>(&matched))
            return fail(number, *error);
        Statement st = std::get<Statement>(std::move(matched));
        // The matching knows nothing of lines, so the number is filled in here.
        st.line = number;
        const QString keyword = st.usage.section(QLatin1Char(' '), 0, 0);
        // The phases enforce one order: setup statements, a single start, then actions. Anytime
        // statements may stand on either side of start.
        switch (st.phase) {
        case Phase::Setup:
            if (startLine)
                return fail(number, QStringLiteral("%1 must come before start (line %2)")
                                        .arg(keyword)
                                        .arg(startLine));
            break;
        case Phase::Start:
            if (startLine)
                return fail(number,
                            QStringLiteral("a second start; the window was started on line %1")
                                .arg(startLine));
            startLine = number;
            break;
        case Phase::Action:
            if (!startLine)
                return fail(
                    number,
                    QStringLiteral("%1 before start; every action comes after start").arg(keyword));
            break;
        case Phase::Anytime:
            break;
        }
        script.statements.push_back(std::move(st));
    }
    if (!startLine) {
        const int at = script.statements.empty() ? 1 : script.statements.back().line;
        return fail(at, QStringLiteral("the scenario has no start"));
    }
    return script;
}

// Lists the usage strings in table order, one to a line and indented by two blanks.
QString statementForms() {
    QString out;
    for (const Form& f : forms())
        out += QStringLiteral("  ") + f.usage + QLatin1Char('\n');
    return out;
}

} // namespace quorvex::scenarios
