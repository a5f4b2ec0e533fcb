#pragma once

// The controls of the main window's client area, built from the layout tables. Each field has
// one row there that says everything about it: its control, place, limit and messages, scroll
// bar, and which text of the codec it shows. The builder hands the controls back by that text,
// so the checks and the panels never look a field up by its name.

#include "codec/fields.h"

#include <QStringList>
#include <array>
#include <variant>
#include <vector>

class QLineEdit;
class QWidget;

namespace ui {
class Form;
class ItemLabel;
class SpinBar;
} // namespace ui

// The bounds of a number field and what the user is told when a text crosses one (marked for
// translation in the context FieldChecks, which shows them). Below `lower` (1 for the level and
// the maximum HP, else 0) the field is corrected to it.
struct FieldLimit {
    int upper;
    const char* upperMessage;
    int lower;
    const char* lowerMessage;
};

// The character texts the main window shows: Name to M8m. The rest are in the spells and
// equipment window.
inline constexpr std::size_t kMainWindowCharacterTexts =
    static_cast<std::size_t>(codec::CharacterText::WS1);

// A number field under a limit, with its scroll bar (nullptr for a field that stands alone) and
// the text of the codec it shows.
struct CheckedNumber {
    QLineEdit* field;
    const FieldLimit* limit;
    ui::SpinBar* bar;
    std::variant<codec::CharacterText, codec::InventoryText> shows;
};

struct EditorControls {
    std::array<QWidget*, kMainWindowCharacterTexts> character{};
    std::array<QLineEdit*, codec::kInventoryTextCount> inventory{};
    std::array<ui::ItemLabel*, codec::kInventoryItemCount> items{};
    std::vector<CheckedNumber> numbers;

    QWidget* control(codec::CharacterText text) const {
        return character.at(static_cast<std::size_t>(text));
    }
};

// Creates both panels and everything in them, hidden, with the scroll bars at their start values.
EditorControls BuildEditorControls(ui::Form& form);

// The Tab orders of the two panels, and the chain that makes Tab follow them.
QStringList CharacterTabOrder();
QStringList InventoryTabOrder();
void SetEditorTabOrder(const ui::Form& form);
