#pragma once

#include "codec/document.h"
#include "codec/fields.h"
#include "codec/tables.h"

#include <array>
#include <string>
#include <string_view>

namespace codec {

// The weapon and armour slots share one byte format; only the buffer, the table and the field
// runs differ.
struct EquipmentKind {
    CharacterBuffer buffer;
    Table (*table)();
    CharacterText (*slotText)(std::size_t slot);
    std::size_t (*markIndex)(std::size_t slot);
};

inline constexpr EquipmentKind kWeapons{CharacterBuffer::WeaponBytes, WeaponTable, WeaponSlot,
                                        WeaponMark};
inline constexpr EquipmentKind kArmour{CharacterBuffer::ArmourBytes, ArmourTable, ArmourSlot,
                                       ArmourMark};
inline constexpr std::array<EquipmentKind, 2> kEquipmentKinds{kWeapons, kArmour};

// The field texts and equipped marks of one character's buffers. Codes without a table row show
// as "?" and the code; letter codes without a row as "#".
CharacterFields DecodeCharacter(const CharacterBuffers& buffers);

// Stores the fields into the buffers and returns the name blank-filled to four characters, as the
// name field shows it afterwards. A text that equals no table row keeps the code the buffer holds
// (for a weapon or armour slot, the equipped mark still comes from the field). The fourth byte
// of every spell level is set to 0. Out-of-range numbers are stored as StoredValue makes them.
std::u32string EncodeCharacter(const CharacterFields& fields, CharacterBuffers& buffers);

// What a number field shows once EncodeCharacter has stored `text` and DecodeCharacter has read
// it back: the stored number as decimal text. A field that holds no number comes back as it is.
std::string StoredText(CharacterText field, std::string_view text);

} // namespace codec
