#pragma once

#include "codec/fields.h"
#include "ui/common/formbuilder.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QCheckBox;

namespace ui {

class ComboBox;

// The shown character's weapons, armour and spells. It holds no data of its own: the editor
// writes a character into its controls and reads them back, whether it is visible or not.
class frmSpellsandEquipment : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("AccessibleRole", "Window") // announced as a window, not a pane
public:
    explicit frmSpellsandEquipment(QWidget* parent = nullptr);

    // The drop-down of a weapon, armour or spell field.
    ComboBox* dropDown(codec::CharacterText field) const;
    // The check box of an equipped mark (codec::WeaponMark / codec::ArmourMark).
    QCheckBox* equippedBox(std::size_t mark) const;

    // Shows the window, or brings it to the front when it is shown already.
    void present();
    // While the fields belong to no character on screen (after Close), none of them holds the
    // focus, so keys typed into the window change nothing; showing a character again gives the
    // focus back to the field it was on.
    void releaseFields();
    void resumeFields();

private:
    static constexpr auto kFirstDropDown = static_cast<std::size_t>(codec::CharacterText::WS1);

    Form form_;
    // Kept as they are created: a view switch reads and writes every one of them twice.
    std::array<ComboBox*, codec::kCharacterTextCount - kFirstDropDown> dropDowns_{};
    std::array<QCheckBox*, codec::kEquippedMarks> equippedBoxes_{};
    bool shownBefore_ = false;
    QPointer<QWidget> releasedFocus_;
};

} // namespace ui
