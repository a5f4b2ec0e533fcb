/*
 * Carries the inventory between codec::InventoryFields and the widgets, in both directions. show()
 * and fields() use the same two widget arrays, indexed by the codec's enum values, and no second
 * copy is kept, so edits live in the widgets until fields() collects them.
 */
#include "ui/main/inventorypanel.h"

#include "ui/common/controls.h"
#include "ui/main/fieldtext.h"

#include <QLineEdit>

using codec::InventoryItem;
using codec::InventoryText;

InventoryPanel::InventoryPanel(const EditorControls& controls, QObject* parent)
    : QObject(parent), texts_(controls.inventory), items_(controls.items) {
    for (ui::ItemLabel* label : items_) {
        // The label itself holds the mark, so a click reaches the document only when fields() is
        // next read and encoded.
        connect(label, &ui::ItemLabel::clicked, this,
                [label] { label->setMissing(!label->missing()); });
    }
}

ui::ItemLabel* InventoryPanel::itemLabel(InventoryItem item) const {
    return items_.at(static_cast<std::size_t>(item));
}

QWidget* InventoryPanel::textField(std::size_t text) const {
    return texts_.at(text);
}

void InventoryPanel::show(const codec::InventoryFields& fields) const {
    constexpr auto kMoney = static_cast<std::size_t>(InventoryText::Money);
    SetFieldText(textField(kMoney), fields.text[kMoney]);
    for (std::size_t i = 0; i < codec::kInventoryItemCount; ++i) {
        itemLabel(static_cast<InventoryItem>(i))->setMissing(fields.missing[i]);
    }
    // Starts just past Money, already written above; a text placed before Money in the enum would
    // be skipped.
    for (std::size_t i = kMoney + 1; i < codec::kInventoryTextCount; ++i) {
        SetFieldText(textField(i), fields.text[i]);
    }
}

codec::InventoryFields InventoryPanel::fields() const {
    codec::InventoryFields fields;
    for (std::size_t i = 0; i < codec::kInventoryTextCount; ++i) {
        fields.text[i] = FieldText(textField(i));
    }
    for (std::size_t i = 0; i < codec::kInventoryItemCount; ++i) {
        fields.missing[i] = itemLabel(static_cast<InventoryItem>(i))->missing();
    }
    return fields;
}
