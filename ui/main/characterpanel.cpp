#include "ui/main/characterpanel.h"

#include "ui/common/controls.h"
#include "ui/common/formbuilder.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/main/fieldtext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <array>

using codec::CharacterText;

namespace {

// The main window's controls, in CharacterText order up to the last magic-point field.
// clang-format off
constexpr std::array<const char*, 29> kMainWindowControls{
    "txtName", "cmbClass", "txtLevel", "txtExperience", "txtExperienceNeeded", "txtStrength",
    "txtAgility", "txtIntelligence", "txtVitality", "txtLuck", "cmbCondition", "txtHPc", "txtHPm",
    "txtM1c", "txtM2c", "txtM3c", "txtM4c", "txtM5c", "txtM6c", "txtM7c", "txtM8c",
    "txtM1m", "txtM2m", "txtM3m", "txtM4m", "txtM5m", "txtM6m", "txtM7m", "txtM8m",
};
// clang-format on
static_assert(kMainWindowControls.size() == static_cast<std::size_t>(CharacterText::WS1));

constexpr auto Index(CharacterText field) {
    return static_cast<std::size_t>(field);
}

} // namespace

CharacterPanel::CharacterPanel(const ui::Form& form, const frmSpellsandEquipment& equipment)
    : equipment_(equipment) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const auto field = static_cast<CharacterText>(i);
        controls_[i] = i < kMainWindowControls.size()
                           ? form.widget(QString::fromLatin1(kMainWindowControls[i]))
                           : equipment.dropDown(field);
    }
}

QWidget* CharacterPanel::control(CharacterText field) const {
    return controls_.at(Index(field));
}

void CharacterPanel::show(const codec::CharacterFields& fields) const {
    auto setTexts = [&](CharacterText first, CharacterText last) {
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
