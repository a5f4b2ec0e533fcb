#pragma once

// The controls of the main window's client area, built from the layout tables.

#include <QStringList>

namespace ui {
class Form;
}

// Creates both panels and everything in them, hidden, with the scroll bars at their start values.
void BuildEditorControls(ui::Form& form);

// The Tab orders of the two panels, and the chain that makes Tab follow them.
QStringList CharacterTabOrder();
QStringList InventoryTabOrder();
void SetEditorTabOrder(const ui::Form& form);
