#pragma once

// The two views of the document on screen. Each binds field texts to the controls that show
// them and reads them back: the character panel of the main window together with the spells and
// equipment window, which are the working copy of the character on screen; and the inventory
// panel, with money and consumable counts in their fields and the key items and orbs as labels
// whose missing mark a click turns over.

#include "codec/fields.h"
#include "ui/main/editorlayout.h"

#include <QObject>
#include <QString>
#include <array>
#include <string>

class QWidget;

namespace ui {

class frmSpellsandEquipment;

class CharacterPanel {
public:
    CharacterPanel(const EditorControls& controls, frmSpellsandEquipment& equipment);

    // Sets every control in decoding order; each text goes through its field check as it is set.
    void show(const codec::CharacterFields& fields);
    codec::CharacterFields fields() const;
    void setName(const std::u32string& name) const;

private:
    QWidget* control(codec::CharacterText field) const;

    frmSpellsandEquipment& equipment_;
    std::array<QWidget*, kMainWindowCharacterTexts> controls_{};
    // What show() wrote into each field, as text and as the codec's UTF-8.
    std::array<QString, kMainWindowCharacterTexts> shownTexts_;
    codec::CharacterFields shown_;
};

class InventoryPanel : public QObject {
    Q_OBJECT
public:
    InventoryPanel(const EditorControls& controls, QObject* parent);

    // Fills the panel: the money, every item's mark, then the counts, each text through its check.
    void show(const codec::InventoryFields& fields) const;
    codec::InventoryFields fields() const;

private:
    ItemLabel* itemLabel(codec::InventoryItem item) const;
    QWidget* textField(std::size_t text) const;

    std::array<QLineEdit*, codec::kInventoryTextCount> texts_;
    std::array<ItemLabel*, codec::kInventoryItemCount> items_;
};

} // namespace ui
