#pragma once

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>

class QComboBox;

namespace quorvex::editors {

// A page's drop-down list of base types. A record keeps the position of the chosen item
// as decimal digits ("-1" for none); the page shows the item's text for a stored code.
class TypeList {
public:
    TypeList(QComboBox* box, std::span<const std::string_view> items);

    QComboBox* box() const { return box_; }
    // The code of the chosen item, "-1" when none is chosen.
    std::string chosenCode() const;
    // The chosen item's text without its first character ("" when none is chosen).
    std::string chosenTextTail() const;
    // Chooses the item at the position the code holds as a whole number; none otherwise.
    void choose(std::string_view code) const;
    void clearChoice() const;
    // The item text that a stored code stands for: the code must be exactly the position's
    // digits ("01" and " 1" stand for none).
    std::optional<QString> textOf(std::string_view code) const;

private:
    QComboBox* box_;
    std::span<const std::string_view> items_;
};

} // namespace quorvex::editors
