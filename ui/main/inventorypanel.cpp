#include "ui/main/inventorypanel.h"

#include "ui/common/controls.h"
#include "ui/common/formbuilder.h"
#include "ui/main/fieldtext.h"

#include <array>

using codec::InventoryItem;
using codec::InventoryText;

namespace {

constexpr std::array<const char*, codec::kInventoryTextCount> kTextControls{
    "txtMoney", "txtTent", "txtCabin", "txtHouse", "txtHealptn", "txtPureptn", "txtSoftptn"};

constexpr std::array<const char*, codec::kInventoryItemCount> kItemLabels{
    "lblLute",   "lblCrown",  "lblCrystal", "lblHerb",    "lblKey",   "lblTNT",   "lblAdamant",
    "lblSlab",   "lblRuby",   "lblRod",     "lblFloater", "lblChime", "LblTail",  "lblCube",
    "lblBottle", "lblOxyale", "lblCanoe",   "lblULOrb",   "lblUROrb", "lblLLOrb", "lblLROrb"};

} // namespace

InventoryPanel::InventoryPanel(const ui::Form& form, QObject* parent)
    : QObject(parent), form_(form) {
    for (std::size_t i = 0; i < kItemLabels.size(); ++i) {
        ui::ItemLabel* label = itemLabel(static_cast<InventoryItem>(i));
        connect(label, &ui::ItemLabel::clicked, this,
                [label] { label->setMissing(!label->missing()); });
    }
}

ui::ItemLabel* InventoryPanel::itemLabel(InventoryItem item) const {
    return form_.get<ui::ItemLabel>(
        QString::fromLatin1(kItemLabels[static_cast<std::size_t>(item)]));
}

QWidget* InventoryPanel::textField(std::size_t text) const {
    return form_.widget(QString::fromLatin1(kTextControls[text]));
}

void InventoryPanel::show(const codec::InventoryFields& fields) const {
    constexpr auto kMoney = static_cast<std::size_t>(InventoryText::Money);
    SetFieldText(textField(kMoney), fields.text[kMoney]);
    for (std::size_t i = 0; i < codec::kInventoryItemCount; ++i) {
        itemLabel(static_cast<InventoryItem>(i))->setMissing(fields.missing[i]);
    }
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
