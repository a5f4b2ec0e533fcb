#pragma once

// Binds one character's field texts to the controls that show them: the character panel of the
// main window and the spells and equipment window, which together are the working copy of the
// character on screen.

#include "codec/fields.h"

#include <array>

class QWidget;
class frmSpellsandEquipment;

struct EditorControls;

class CharacterPanel {
public:
    CharacterPanel(const EditorControls& controls, const frmSpellsandEquipment& equipment);

    // Sets every control in decoding order; each text goes through its field check as it is set.
    void show(const codec::CharacterFields& fields) const;
    codec::CharacterFields fields() const;
    void setName(const std::u32string& name) const;

    QWidget* control(codec::CharacterText field) const;

private:
    const frmSpellsandEquipment& equipment_;
    std::array<QWidget*, codec::kCharacterTextCount> controls_{};
};
