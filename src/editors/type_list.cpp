#include "type_list.h"

#include <QComboBox>

#include <charconv>

namespace quorvex::editors {

namespace {
// The position of one of `count` items that a code holds as a whole number; with `exact`,
// only when the code is that position's digits and nothing else ("01" holds 1, inexactly).
std::optional<int> positionOf(std::string_view code, std::size_t count, bool exact) {
    int position = -1;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), position);
    if (error != std::errc() || end != code.data() + code.size() || position < 0 ||
        static_cast<std::size_t>(position) >= count)
        return std::nullopt;
    if (exact && std::to_string(position) != code)
        return std::nullopt;
    return position;
}
} // namespace

TypeList::TypeList(QComboBox* box, std::span<const std::string_view> items)
    : box_(box), items_(items) {
    for (std::string_view item : items_)
        box_->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    box_->setCurrentIndex(-1);
}

std::string TypeList::chosenCode() const {
    return std::to_string(box_->currentIndex());
}

std::string TypeList::chosenTextTail() const {
    const int i = box_->currentIndex();
    return i < 0 ? std::string() : std::string(items_[static_cast<std::size_t>(i)].substr(1));
}

void TypeList::choose(std::string_view code) const {
    box_->setCurrentIndex(positionOf(code, items_.size(), false).value_or(-1));
}

void TypeList::clearChoice() const {
    box_->setCurrentIndex(-1);
}

std::optional<QString> TypeList::textOf(std::string_view code) const {
    const auto position = positionOf(code, items_.size(), true);
    if (!position)
        return std::nullopt;
    return box_->itemText(*position);
}

} // namespace quorvex::editors
