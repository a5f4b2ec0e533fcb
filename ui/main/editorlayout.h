#pragma once

// The controls of the main window's client area, built from the layout tables. Each field has
// one row there that says everything about it: its control, place, limit and messages or list
// of entries, scroll bar, and which text of the codec it shows. The builder hands the controls
// back by that text, and the two panels and their button as members, so nothing outside the
// tables looks a control up by its name. The two panels are made with the window; what is in
// each is built when it is first needed, by the same rows.

#include "codec/fields.h"

#include <QStringList>
#include <array>
#include <optional>
#include <span>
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
    // Each part below is empty until its panel's contents are built.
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

// Creates the two panels, empty and hidden.
EditorControls BuildEditorPanels(Form& form);

// What is in a panel, built into its still hidden frame in table order, with the scroll bars at
// their start values and the Tab chain that makes Tab follow the panel's order. The numbers
// built are appended to `controls.numbers` and returned.
std::span<const CheckedNumber> BuildCharacterPanel(Form& form, EditorControls& controls);
std::span<const CheckedNumber> BuildInventoryPanel(Form& form, EditorControls& controls);

// Which panel's rows hold the control named `name`; nullopt for a name of neither.
enum class EditorPanel { Character, Inventory };
std::optional<EditorPanel> PanelHolding(const QString& name);

// The Tab orders of the two panels.
QStringList CharacterTabOrder();
QStringList InventoryTabOrder();

} // namespace ui
