/*
 * Carries field texts between the codec's structures and the controls on screen, in both
 * directions. Each panel's show() fills its controls, and its fields() builds a new structure from
 * what they hold at that moment. The character panel also remembers what it wrote, so that
 * untouched texts come back exactly as given, and passes the structure on to the spells and
 * equipment window for its part.
 */
#include "ui/main/panels.h"

#include "ui/common/controls.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/editorlayout.h"

#include <QLineEdit>

using codec::CharacterText;

namespace ui {

namespace {

// The text of a text box or drop-down.
QString FieldText(const QWidget* field) {
    // A widget that is not a QLineEdit must be a ComboBox, since the second cast is used without a
    // test.
    if (const auto* box = qobject_cast<const QLineEdit*>(field)) {
        return box->text();
    }
    return qobject_cast<const ComboBox*>(field)->text();
}

// Writing a different text runs the field's check, exactly as typing it would. Returns the text
// written.
QString SetFieldText(QWidget* field, const std::string& text) {
    // This is the text before the field's check may change it, and it is what the caller gets
    // back.
    QString value = QString::fromStdString(text);
    if (auto* box = qobject_cast<QLineEdit*>(field)) {
        box->setText(value);
    } else {
        qobject_cast<ComboBox*>(field)->setText(value);
    }
    return value;
}

constexpr auto Index(CharacterText field) {
    return static_cast<std::size_t>(field);
}

} // namespace

// Copies the control pointers but keeps a reference to the window, which must outlive this panel's
// use.
CharacterPanel::CharacterPanel(const EditorControls& controls, frmSpellsandEquipment& equipment)
    : equipment_(equipment), controls_(controls.character) {}

QWidget* CharacterPanel::control(CharacterText field) const {
    return controls_.at(Index(field));
}

void CharacterPanel::show(const codec::CharacterFields& fields) {
    setName(fields.name);
    for (std::size_t i = Index(CharacterText::Class); i < kMainWindowCharacterTexts; ++i) {
        const auto field = static_cast<CharacterText>(i);
        // Keeps the text as written, not as the check left it. If the check altered it, fields()
        // sees a difference and reads the altered text.
        shownTexts_.at(i) = SetFieldText(control(field), fields[field]);
    }
    shown_ = fields;
    equipment_.showCharacter(fields);
}

codec::CharacterFields CharacterPanel::fields() const {
    codec::CharacterFields fields;
    for (std::size_t i = Index(CharacterText::Class); i < kMainWindowCharacterTexts; ++i) {
        const auto field = static_cast<CharacterText>(i);
        // A field that still shows the text it was given is read as that text's UTF-8, which
        // needs no conversion; one the user or its check has changed is converted.
        const QString text = FieldText(control(field));
        fields[field] = text == shownTexts_.at(i) ? shown_[field] : text.toStdString();
    }
    // The name is kept as UTF-32, apart from the indexed texts, and is read from its box each
    // time. That is why setName() need not update the remembered texts.
    fields.name =
        qobject_cast<const QLineEdit*>(control(CharacterText::Name))->text().toStdU32String();
    // Comes last and adds the other window's part to the same structure.
    equipment_.readCharacter(fields);
    return fields;
}

void CharacterPanel::setName(const std::u32string& name) const {
    // Setting the text runs the name check, as typing does.
    qobject_cast<QLineEdit*>(control(CharacterText::Name))
        ->setText(QString::fromStdU32String(name));
}

// --- Inventory ------------------------------------------------------------------------------

using codec::InventoryItem;
using codec::InventoryText;

InventoryPanel::InventoryPanel(const EditorControls& controls, QObject* parent)
    : QObject(parent), texts_(controls.inventory), items_(controls.items) {
    for (ItemLabel* label : items_) {
        // Each connection captures its own label, so a click turns over that label's mark and a
        // second click turns it back.
        connect(label, &ItemLabel::clicked, this,
                [label] { label->setMissing(!label->missing()); });
    }
}

ItemLabel* InventoryPanel::itemLabel(InventoryItem item) const {
    // The enum value is the index, so the labels must be stored in the order of InventoryItem.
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
    // Starts after Money, which therefore has to be the first InventoryText: a text placed before
    // it would be read by fields() but not shown here.
    for (std::size_t i = kMoney + 1; i < codec::kInventoryTextCount; ++i) {
        SetFieldText(textField(i), fields.text[i]);
    }
}

codec::InventoryFields InventoryPanel::fields() const {
    codec::InventoryFields fields;
    for (std::size_t i = 0; i < codec::kInventoryTextCount; ++i) {
        fields.text[i] = FieldText(textField(i)).toStdString();
    }
    for (std::size_t i = 0; i < codec::kInventoryItemCount; ++i) {
        fields.missing[i] = itemLabel(static_cast<InventoryItem>(i))->missing();
    }
    return fields;
}

} // namespace ui
