/*
 * Carries one character between codec::CharacterFields and the widgets that edit it, which are
 * spread over the editor's own controls and the equipment window. The constructor gathers both
 * sets into one array indexed by CharacterText, so show() and fields() need not know where a field
 * sits. The equipped boxes are reached through the equipment window, which must therefore outlive
 * the panel.
 */
#include "ui/main/characterpanel.h"

#include "ui/common/controls.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/editorlayout.h"
#include "ui/main/fieldtext.h"

#include <QCheckBox>
#include <QLineEdit>

using codec::CharacterText;

namespace {

constexpr auto Index(CharacterText field) {
    return static_cast<std::size_t>(field);
}

} // namespace

CharacterPanel::CharacterPanel(const EditorControls& controls,
                               const frmSpellsandEquipment& equipment)
    : equipment_(equipment) {
    // The split rests on the enum's order: values below controls.character.size() are the editor's
    // controls, the later ones are drop-downs.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const auto field = static_cast<CharacterText>(i);
        controls_[i] =
            i < controls.character.size() ? controls.control(field) : equipment.dropDown(field);
    }
}

QWidget* CharacterPanel::control(CharacterText field) const {
    return controls_.at(Index(field));
}

void CharacterPanel::show(const codec::CharacterFields& fields) const {
    auto setTexts = [&](CharacterText first, CharacterText last) {
        // The range includes its last field, so the order of the enum decides what each call below
        // covers.
        for (std::size_t i = Index(first); i <= Index(last); ++i) {
            SetFieldText(control(static_cast<CharacterText>(i)), fields.text[i]);
        }
    };
    auto setMarks = [&](std::size_t first) {
        for (std::size_t i = first; i < first + codec::kSlotCount; ++i) {
            equipment_.equippedBox(i)->setChecked(fields.equipped[i]);
        }
    };
    setName(fields.name);
    setTexts(CharacterText::Class, CharacterText::M8m);
    setMarks(codec::WeaponMark(1));
    setTexts(CharacterText::WS1, CharacterText::WS4);
    setMarks(codec::ArmourMark(1));
    setTexts(CharacterText::AS1, CharacterText::AS4);
    setTexts(CharacterText::S11, CharacterText::S83);
}

codec::CharacterFields CharacterPanel::fields() const {
    codec::CharacterFields fields;
    for (std::size_t i = 0; i < codec::kCharacterTextCount; ++i) {
        // The name is read separately as UTF-32 into fields.name, and its entry in fields.text
        // keeps its initial value.
        if (i != Index(CharacterText::Name)) {
            fields.text[i] = FieldText(control(static_cast<CharacterText>(i)));
        }
    }
    fields.name =
        qobject_cast<const QLineEdit*>(control(CharacterText::Name))->text().toStdU32String();
    for (std::size_t i = 0; i < codec::kEquippedMarks; ++i) {
        fields.equipped[i] = equipment_.equippedBox(i)->isChecked();
    }
    return fields;
}

void CharacterPanel::setName(const std::u32string& name) const {
    // Setting the text runs the name check, as typing does.
    qobject_cast<QLineEdit*>(control(CharacterText::Name))
        ->setText(QString::fromStdU32String(name));
}
