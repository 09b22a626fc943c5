#pragma once

// The keys a scenario can press, by the names it writes them with.

#include <QString>
#include <Qt>

#include <optional>

namespace quorvex::scenarios {

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char character = 0; // a letter or digit, sent with its text (type-ahead)
};

// The stroke a key name stands for: a named key (`Enter`, `Shift+Tab`, `PageDown`, ...) or
// a single letter or digit.
std::optional<KeyStroke> keyStroke(const QString& name);

// The named keys, joined with |, for --help and error messages.
QString keyNames();

} // namespace quorvex::scenarios
