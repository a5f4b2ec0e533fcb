#pragma once

// The field texts and check states a view shows: what the decoders produce and the encoders
// consume. The enumerators run in the order the decoders fill the fields, so the UI can apply
// them one after another through its field checks and get the messages in that order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace codec {

// clang-format off
enum class CharacterText : std::uint8_t {
    Name,
    Class,
    Level,
    Experience,
    ExperienceNeeded,
    Strength,
    Agility,
    Intelligence,
    Vitality,
    Luck,
    Condition,
    HPc,
    HPm,
    M1c, M2c, M3c, M4c, M5c, M6c, M7c, M8c,
    M1m, M2m, M3m, M4m, M5m, M6m, M7m, M8m,
    WS1, WS2, WS3, WS4,
    AS1, AS2, AS3, AS4,
    S11, S12, S13, S21, S22, S23, S31, S32, S33, S41, S42, S43,
    S51, S52, S53, S61, S62, S63, S71, S72, S73, S81, S82, S83,
    Count
};
// clang-format on

inline constexpr std::size_t kCharacterTextCount = static_cast<std::size_t>(CharacterText::Count);
inline constexpr std::size_t kSlotCount = 4;
inline constexpr std::size_t kSpellLevels = 8;
inline constexpr std::size_t kSpellsPerLevel = 3;

// Offsets from a first enumerator, for the runs of like fields (slot k, spell level l ...).
constexpr CharacterText operator+(CharacterText first, std::size_t step) {
    return static_cast<CharacterText>(static_cast<std::size_t>(first) + step);
}
constexpr CharacterText MagicCurrent(std::size_t level) {
    return CharacterText::M1c + (level - 1);
}
constexpr CharacterText MagicMaximum(std::size_t level) {
    return CharacterText::M1m + (level - 1);
}
constexpr CharacterText WeaponSlot(std::size_t slot) {
    return CharacterText::WS1 + (slot - 1);
}
constexpr CharacterText ArmourSlot(std::size_t slot) {
    return CharacterText::AS1 + (slot - 1);
}
constexpr CharacterText Spell(std::size_t level, std::size_t slot) {
    return CharacterText::S11 + ((level - 1) * kSpellsPerLevel + (slot - 1));
}

// Equipped marks: weapon slots 1-4, then armour slots 1-4.
inline constexpr std::size_t kEquippedMarks = 2 * kSlotCount;
constexpr std::size_t WeaponMark(std::size_t slot) {
    return slot - 1;
}
constexpr std::size_t ArmourMark(std::size_t slot) {
    return kSlotCount + slot - 1;
}

// Where a field's text is in CharacterFields::text: the name has none (it is `name`), so the
// texts start with Class's. Asked for the name, the index lies past the end and at() throws.
constexpr std::size_t TextIndex(CharacterText id) {
    return static_cast<std::size_t>(id) - static_cast<std::size_t>(CharacterText::Class);
}

struct CharacterFields {
    // Code points, as the name field shows them.
    std::u32string name;
    // The texts of every other field, in enumerator order from Class on (see TextIndex).
    std::array<std::string, kCharacterTextCount - 1> text;
    std::array<bool, kEquippedMarks> equipped{};

    std::string& operator[](CharacterText id) { return text.at(TextIndex(id)); }
    const std::string& operator[](CharacterText id) const { return text.at(TextIndex(id)); }
    bool operator==(const CharacterFields&) const = default;
};

enum class InventoryText : std::uint8_t {
    Money,
    Tent,
    Cabin,
    House,
    Healptn,
    Pureptn,
    Softptn,
    Count
};
inline constexpr std::size_t kInventoryTextCount = static_cast<std::size_t>(InventoryText::Count);

// The 21 owned-or-missing items in the order of their bytes: 17 key items, then 4 orbs.
// clang-format off
enum class InventoryItem : std::uint8_t {
    Lute, Crown, Crystal, Herb, Key, TNT, Adamant, Slab, Ruby,
    Rod, Floater, Chime, Tail, Cube, Bottle, Oxyale, Canoe,
    ULOrb, UROrb, LLOrb, LROrb,
    Count
};
// clang-format on
inline constexpr std::size_t kInventoryItemCount = static_cast<std::size_t>(InventoryItem::Count);

struct InventoryFields {
    std::array<std::string, kInventoryTextCount> text;
    // true: the party lacks the item (item byte 0).
    std::array<bool, kInventoryItemCount> missing{};

    std::string& operator[](InventoryText id) { return text[static_cast<std::size_t>(id)]; }
    const std::string& operator[](InventoryText id) const {
        return text[static_cast<std::size_t>(id)];
    }
    bool& missingMark(InventoryItem item) { return missing[static_cast<std::size_t>(item)]; }
    bool missingMark(InventoryItem item) const { return missing[static_cast<std::size_t>(item)]; }
    bool operator==(const InventoryFields&) const = default;
};

} // namespace codec
