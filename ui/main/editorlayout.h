#pragma once

// The controls of the main window's client area, built from the layout tables. Each field has
// one row there that says everything about it: its control, place, limit and messages or list
// of entries, scroll bar, and which text of the codec it shows. The builder hands the controls
// back by that text, and the two panels and their button as members, so nothing outside the
// tables looks a control up by its name.

#include "codec/fields.h"

#include <QStringList>
#include <array>
#include <variant>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

class Form;
class ItemLabel;
class SpinBar;

// The bounds of a number field and what the user is told when a text crosses one (marked for
// translation in the context ui::FieldChecks, which shows them). Below `lower` (1 for the level
// and the maximum HP, else 0) the field is corrected to it.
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
    using Shows = std::variant<codec::CharacterText, codec::InventoryText>;

    QLineEdit* field;
    const FieldLimit* limit;
    SpinBar* bar;
    Shows shows;
};

struct EditorControls {
    QGroupBox* characterPanel = nullptr; // fraCharacter
    QGroupBox* inventoryPanel = nullptr; // fraInventory, in front of the character panel
    QPushButton* spellsAndEquipment = nullptr;
    std::array<QWidget*, kMainWindowCharacterTexts> character{};
    std::array<QLineEdit*, codec::kInventoryTextCount> inventory{};
    std::array<ItemLabel*, codec::kInventoryItemCount> items{};
    std::vector<CheckedNumber> numbers;

    QWidget* control(codec::CharacterText text) const {
        return character.at(static_cast<std::size_t>(text));
    }
    // The number field that shows `text`, with its scroll bar.
    const CheckedNumber& number(codec::CharacterText text) const;
};

// Creates both panels and everything in them, hidden, with the scroll bars at their start values.
EditorControls BuildEditorControls(Form& form);

// The Tab orders of the two panels, and the chain that makes Tab follow them.
QStringList CharacterTabOrder();
QStringList InventoryTabOrder();
void SetEditorTabOrder(const Form& form);

} // namespace ui
