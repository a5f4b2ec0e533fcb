#pragma once

// The inventory panel: money and consumable counts in their fields, and the key items and orbs
// as labels whose missing mark a click turns over.

#include "ui/main/editorlayout.h"

#include <QObject>

class InventoryPanel : public QObject {
    Q_OBJECT
public:
    InventoryPanel(const EditorControls& controls, QObject* parent);

    // Fills the panel: the money, every item's mark, then the counts, each text through its check.
    void show(const codec::InventoryFields& fields) const;
    codec::InventoryFields fields() const;

    ui::ItemLabel* itemLabel(codec::InventoryItem item) const;

private:
    QWidget* textField(std::size_t text) const;

    std::array<QLineEdit*, codec::kInventoryTextCount> texts_;
    std::array<ui::ItemLabel*, codec::kInventoryItemCount> items_;
};
