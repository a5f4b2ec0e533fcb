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
// writes a character into its controls and reads them back, whether it is visible or not. The
// controls are built when the window is first shown (or first asked for); until then the window
// keeps the character written last as it was given, and hands that back.
class frmSpellsandEquipment : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("AccessibleRole", "Window") // announced as a window, not a pane
public:
    explicit frmSpellsandEquipment(QWidget* parent = nullptr);

    // The weapons, armour, equipped marks and spells of `fields`, into the controls.
    void showCharacter(const codec::CharacterFields& fields);
    // The same, read back from the controls into `fields`.
    void readCharacter(codec::CharacterFields& fields) const;

    // The drop-down of a weapon, armour or spell field; built on demand.
    ComboBox* dropDown(codec::CharacterText field);
    // The check box of an equipped mark (codec::WeaponMark / codec::ArmourMark); built on demand.
    QCheckBox* equippedBox(std::size_t mark);

    // A control of this window by its name, built on demand; nullptr for a name it has none of.
    QWidget* control(const QString& name);

    // Shows the window, or brings it to the front when it is shown already.
    void present();
    // While the fields belong to no character on screen (the inventory is shown, or the file
    // was closed), they are disabled, still showing what they showed, and none of them holds
    // the focus, so nothing can be typed that no save would store; showing a character again
    // enables them and gives the focus back to the field it was on.
    void releaseFields();
    void resumeFields();

    // However the window comes to be shown, its controls are built first, while it is hidden.
    void setVisible(bool visible) override;

private:
    void enableFields(bool enabled);

    static constexpr auto kFirstDropDown = static_cast<std::size_t>(codec::CharacterText::WS1);

    bool built() const { return built_; }
    // The controls from the layout rows, their lists filled, then the character held so far.
    void build();
    void setControls(const codec::CharacterFields& fields);

    Form form_;
    // Kept as they are created: a view switch reads and writes every one of them twice.
    std::array<ComboBox*, codec::kCharacterTextCount - kFirstDropDown> dropDowns_{};
    std::array<QCheckBox*, codec::kEquippedMarks> equippedBoxes_{};
    // What the drop-downs were last given, as text and as the codec's UTF-8.
    std::array<QString, codec::kCharacterTextCount - kFirstDropDown> shownTexts_;
    codec::CharacterFields shown_;
    // The character written while the controls were not built yet.
    codec::CharacterFields held_;
    bool holds_ = false;
    bool built_ = false;
    bool fieldsEnabled_ = true;
    bool shownBefore_ = false;
    QPointer<QWidget> releasedFocus_;
};

} // namespace ui
