#include "ui/dialogs/frmSpellsandEquipment.h"

#include "codec/character.h"
#include "codec/tables.h"
#include "ui/common/appearance.h"
#include "ui/common/controls.h"
#include "ui/common/dialogwindow.h"
#include "ui/common/tableentries.h"
#include "ui/common/taborder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <utility>

using codec::CharacterText;

namespace ui {

namespace {

// clang-format off
constexpr ControlRow kFrames[] = {
    {Kind::Frame, "Frame1", nullptr, nullptr, 0, 0, 8172, 4452},
    {Kind::Frame, "Frame2", "Frame1", QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Weapons"), 240, 240, 3492, 1932},
    {Kind::Frame, "Frame4", "Frame1", QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Armour"), 240, 2280, 3492, 1932},
    {Kind::Frame, "Frame3", "Frame1", QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Spells"), 3840, 240, 4092, 3372},
    {Kind::Button, "Command1", "Frame1", QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Close"), 4800, 3840, 2292, 372},
};
// clang-format on

// Slot rows of the Weapons and Armour frames: label, check box, drop-down; row k at Top 360 k.
struct SlotFrame {
    const codec::EquipmentKind* kind;
    const char* frame;
    const char* prefix; // "WS" or "AS"
    int firstLabel;     // Label1 for weapons, Label5 for armour
    // What assistive tools call slot %1's drop-down and its equipped box.
    const char* slotName;
    const char* equippedName;
};
constexpr std::array<SlotFrame, 2> kSlotFrames{{
    {&codec::kWeapons, "Frame2", "WS", 1,
     QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Weapon slot %1"),
     QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Weapon slot %1 equipped")},
    {&codec::kArmour, "Frame4", "AS", 5,
     QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Armour slot %1"),
     QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Armour slot %1 equipped")},
}};

// Spell rows: the label of each level (they are not numbered in level order).
constexpr std::array<int, codec::kSpellLevels> kSpellLabels{9, 10, 15, 14, 13, 12, 11, 16};

QString SlotName(const char* kind, const char* prefix, std::size_t slot) {
    return QStringLiteral("%1%2%3").arg(QLatin1String(kind), QLatin1String(prefix)).arg(slot);
}

QString SpellName(std::size_t level, std::size_t slot) {
    return QStringLiteral("cmbS%1%2").arg(level).arg(slot);
}

} // namespace

frmSpellsandEquipment::frmSpellsandEquipment(QWidget* parent)
    // A dialog of the main window: the window system keeps it above that window (X11's
    // WM_TRANSIENT_FOR, a Wayland parent), while both keep taking input, since it is not modal.
    : QWidget(parent, Qt::Dialog), form_(this, staticMetaObject.className()) {
    SetUpDialog(this, {"frmSpellsandEquipment",
                       QT_TRANSLATE_NOOP("ui::frmSpellsandEquipment", "Spells and Equipment"), 8208,
                       4488, 516, 1128});
}

void frmSpellsandEquipment::build() {
    form_.build(kFrames);

    for (const SlotFrame& group : kSlotFrames) {
        for (std::size_t slot = 1; slot <= codec::kSlotCount; ++slot) {
            const int top = 360 * static_cast<int>(slot);
            const int label = group.firstLabel + static_cast<int>(slot) - 1;
            // "Slot 2 :" alone does not say whose slot: the drop-down is read by its own name,
            // not labelled by this caption.
            form_.add(Kind::Label, QStringLiteral("Label%1").arg(label), group.frame,
                      tr("Slot %1 :").arg(slot), 120, top, 732, 252);
            auto* box = static_cast<QCheckBox*>(form_.add(Kind::CheckBox,
                                                          SlotName("chk", group.prefix, slot),
                                                          group.frame, {}, 960, top, 132, 192));
            box->setAccessibleName(tr(group.equippedName).arg(slot));
            auto* item = static_cast<ComboBox*>(form_.add(Kind::ComboBox,
                                                          SlotName("cmb", group.prefix, slot),
                                                          group.frame, {}, 1200, top, 2052, 288));
            item->setAccessibleName(tr(group.slotName).arg(slot));
            equippedBoxes_[group.kind->markIndex(slot)] = box;
            dropDowns_[static_cast<std::size_t>(group.kind->slotText(slot)) - kFirstDropDown] =
                item;
        }
    }
    for (std::size_t level = 1; level <= codec::kSpellLevels; ++level) {
        const int top = 360 * static_cast<int>(level);
        auto* caption = static_cast<QLabel*>(
            form_.add(Kind::Label, QStringLiteral("Label%1").arg(kSpellLabels[level - 1]), "Frame3",
                      tr("LV %1 :").arg(level), 120, top, 612, 288));
        for (std::size_t slot = 1; slot <= codec::kSpellsPerLevel; ++slot) {
            const int left = 840 + 1080 * static_cast<int>(slot - 1);
            auto* spell = static_cast<ComboBox*>(form_.add(Kind::ComboBox, SpellName(level, slot),
                                                           "Frame3", {}, left, top, 972, 288));
            spell->setAccessibleName(tr("Level %1 spell %2").arg(level).arg(slot));
            if (slot == 1) {
                caption->setBuddy(spell); // the level's caption stands before its first spell
            }
            dropDowns_[static_cast<std::size_t>(codec::Spell(level, slot)) - kFirstDropDown] =
                spell;
        }
    }

    // Lists are filled once, in the order of the drop-downs, and never again.
    for (const codec::EquipmentKind& kind : codec::kEquipmentKinds) {
        for (std::size_t slot = 1; slot <= codec::kSlotCount; ++slot) {
            dropDowns_.at(static_cast<std::size_t>(kind.slotText(slot)) - kFirstDropDown)
                ->fill(TableEntries(kind.table()));
        }
    }
    for (std::size_t level = 1; level <= codec::kSpellLevels; ++level) {
        for (std::size_t slot = 1; slot <= codec::kSpellsPerLevel; ++slot) {
            dropDowns_.at(static_cast<std::size_t>(codec::Spell(level, slot)) - kFirstDropDown)
                ->fill(TableEntries(codec::SpellTable(static_cast<int>(level))));
        }
    }
    MakeWhite(dropDowns_.front());

    SetTabOrder(form_, {"cmbWS1", "cmbWS2", "cmbWS3", "cmbWS4", "cmbAS1", "cmbAS2",   "cmbAS3",
                        "cmbAS4", "cmbS11", "cmbS12", "cmbS13", "cmbS21", "cmbS22",   "cmbS23",
                        "cmbS31", "cmbS41", "cmbS51", "cmbS61", "cmbS71", "Command1", "cmbS81",
                        "cmbS32", "cmbS42", "cmbS52", "cmbS62", "cmbS72", "cmbS82",   "cmbS33",
                        "cmbS43", "cmbS53", "cmbS63", "cmbS73", "cmbS83", "chkWS1",   "chkWS2",
                        "chkWS3", "chkWS4", "chkAS1", "chkAS2", "chkAS3", "chkAS4"});

    connect(form_.get<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &QWidget::hide);

    built_ = true;
    enableFields(fieldsEnabled_);
    if (std::exchange(holds_, false)) {
        setControls(held_);
    }
}

void frmSpellsandEquipment::enableFields(bool enabled) {
    // Controls built later take the state when they are built.
    fieldsEnabled_ = enabled;
    if (!built()) {
        return;
    }
    // The frames hold every field; Close stays usable.
    for (const char* frame : {"Frame2", "Frame3", "Frame4"}) {
        form_.get(QLatin1String(frame))->setEnabled(enabled);
    }
}

void frmSpellsandEquipment::showCharacter(const codec::CharacterFields& fields) {
    if (!built()) {
        held_ = fields;
        holds_ = true;
        return;
    }
    setControls(fields);
}

void frmSpellsandEquipment::setControls(const codec::CharacterFields& fields) {
    // In the order the decoder fills them: each slot's mark before its item.
    auto setMarks = [&](std::size_t first) {
        for (std::size_t i = first; i < first + codec::kSlotCount; ++i) {
            equippedBoxes_.at(i)->setChecked(fields.equipped.at(i));
        }
    };
    auto setTexts = [&](CharacterText first, CharacterText last) {
        for (auto i = static_cast<std::size_t>(first); i <= static_cast<std::size_t>(last); ++i) {
            QString& text = shownTexts_.at(i - kFirstDropDown);
            text = QString::fromStdString(fields[static_cast<CharacterText>(i)]);
            dropDowns_.at(i - kFirstDropDown)->setText(text);
        }
    };
    shown_ = fields;
    setMarks(codec::WeaponMark(1));
    setTexts(CharacterText::WS1, CharacterText::WS4);
    setMarks(codec::ArmourMark(1));
    setTexts(CharacterText::AS1, CharacterText::AS4);
    setTexts(CharacterText::S11, CharacterText::S83);
}

void frmSpellsandEquipment::readCharacter(codec::CharacterFields& fields) const {
    for (std::size_t i = kFirstDropDown; i < codec::kCharacterTextCount; ++i) {
        const auto field = static_cast<CharacterText>(i);
        if (!built()) {
            fields[field] = held_[field];
            continue;
        }
        // A drop-down that still shows the text it was given is read as that text's UTF-8,
        // which needs no conversion.
        const QString text = dropDowns_.at(i - kFirstDropDown)->text();
        fields[field] =
            text == shownTexts_.at(i - kFirstDropDown) ? shown_[field] : text.toStdString();
    }
    for (std::size_t i = 0; i < codec::kEquippedMarks; ++i) {
        fields.equipped.at(i) = built() ? equippedBoxes_.at(i)->isChecked() : held_.equipped.at(i);
    }
}

ComboBox* frmSpellsandEquipment::dropDown(CharacterText field) {
    if (!built()) {
        build();
    }
    return dropDowns_.at(static_cast<std::size_t>(field) - kFirstDropDown);
}

QCheckBox* frmSpellsandEquipment::equippedBox(std::size_t mark) {
    if (!built()) {
        build();
    }
    return equippedBoxes_.at(mark);
}

QWidget* frmSpellsandEquipment::control(const QString& name) {
    if (!built()) {
        build();
    }
    return form_.widget(name);
}

void frmSpellsandEquipment::setVisible(bool visible) {
    if (visible && !built()) {
        build();
    }
    QWidget::setVisible(visible);
}

void frmSpellsandEquipment::present() {
    // The first weapon slot has the focus the first time; later the field that had it last.
    Present(this, std::exchange(shownBefore_, true) ? nullptr : dropDown(CharacterText::WS1));
}

void frmSpellsandEquipment::releaseFields() {
    if (QWidget* focus = focusWidget(); focus && focus != this) {
        releasedFocus_ = focus;
    }
    // The window itself takes no keys; it is where the focus goes back to when it is activated.
    setFocus(Qt::OtherFocusReason);
    enableFields(false);
}

void frmSpellsandEquipment::resumeFields() {
    enableFields(true);
    // Controls not built yet hold no focus to give back; the first showing gives it.
    if (!built() || focusWidget() != this) {
        return;
    }
    QWidget* field = releasedFocus_ ? releasedFocus_.data() : dropDown(CharacterText::WS1);
    field->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
