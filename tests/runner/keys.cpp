/*
 * Translates key names into Qt key strokes and lists the names it knows. Lookup and list read the
 * same table, so a name added there is accepted and shown together.
 */
#include "keys.h"

#include <QStringList>

namespace quorvex::scenarios {

namespace {
struct NamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Shift+Tab is what the window system delivers for it: Backtab, with Shift held.
const NamedKey kNamedKeys[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier},  {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},       {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},   {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},         {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},     {"End", Qt::Key_End, Qt::NoModifier},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier}, {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
};
} // namespace

// Named keys must match exactly, case included: `enter` gives nullopt.
std::optional<KeyStroke> keyStroke(const QString& name) {
    for (const NamedKey& k : kNamedKeys)
        if (name == QLatin1String(k.name))
            return KeyStroke{k.key, k.modifiers};
    // The limit of 128 keeps out letters such as é, which the narrowing to char below would not
    // preserve.
    if (name.size() == 1 && name[0].unicode() < 128 && name[0].isLetterOrNumber()) {
        const char c = static_cast<char>(name[0].unicode());
        // Qt's codes for letter keys are those of the capitals, so `a` gives Key_A, while the
        // character sent along stays `a`.
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        return KeyStroke{static_cast<Qt::Key>(upper), Qt::NoModifier, c};
    }
    return std::nullopt;
}

QString keyNames() {
    QStringList names;
    for (const NamedKey& k : kNamedKeys)
        names << QLatin1String(k.name);
    return names.join(QLatin1Char('|'));
}

} // namespace quorvex::scenarios
