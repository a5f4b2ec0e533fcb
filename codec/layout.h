#pragma once

// The savestate byte map: every byte the editor reads or writes is named here, once. The reader,
// the writer, the decoders and the encoders all walk these tables; nothing else knows an offset.

#include "codec/fields.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace codec {

inline constexpr int kCharacterCount = 4;

// The last byte touched is 1007, the final magic-point byte of character 4.
inline constexpr std::size_t kMinimumFileSize = 1008;

enum class Region : std::uint8_t { Inventory, CharacterRecord, MagicRecord };

// File offset of a region's first byte for character n (1-4); the inventory has one base.
constexpr std::size_t RegionBase(Region region, int character) {
    switch (region) {
    case Region::Inventory:
        return 0;
    case Region::CharacterRecord:
        return 256 + 64 * static_cast<std::size_t>(character - 1);
    case Region::MagicRecord:
        return 768 + 64 * static_cast<std::size_t>(character - 1);
    }
    return 0;
}

// One raw field buffer: where its bytes live in the file and how many there are.
struct BufferRange {
    Region region;
    std::uint16_t offset; // relative to the region base
    std::uint8_t width;
};

enum class CharacterBuffer : std::uint8_t {
    ClassCode,
    ConditionCode,
    NameBytes,
    ExperienceBytes,
    HitPointBytes,
    StatBytes,
    NextLevelBytes,
    WeaponBytes,
    ArmourBytes,
    LevelCode,
    SpellBytes,
    MagicPointBytes,
    Count
};

// clang-format off
inline constexpr std::array<BufferRange, static_cast<std::size_t>(CharacterBuffer::Count)>
    kCharacterBuffers{{
        {Region::CharacterRecord, 0, 1}, // ClassCode
        {Region::CharacterRecord, 1, 1}, // ConditionCode
        {Region::CharacterRecord, 2, 4}, // NameBytes
        {Region::CharacterRecord, 7, 3}, // ExperienceBytes
        {Region::CharacterRecord, 10, 4}, // HitPointBytes
        {Region::CharacterRecord, 16, 5}, // StatBytes
        {Region::CharacterRecord, 22, 2}, // NextLevelBytes
        {Region::CharacterRecord, 24, 4}, // WeaponBytes
        {Region::CharacterRecord, 28, 4}, // ArmourBytes
        {Region::CharacterRecord, 38, 1}, // LevelCode
        {Region::MagicRecord, 0, 32}, // SpellBytes
        {Region::MagicRecord, 32, 16}, // MagicPointBytes
    }};
// clang-format on

// Inventory buffers in file order: the money, the 21 item bytes in InventoryItem order, then the
// six consumable counts in InventoryText order.
inline constexpr std::size_t kInventoryBufferCount = 1 + kInventoryItemCount + 6;
inline constexpr std::size_t kMoneyBuffer = 0;
constexpr std::size_t ItemBuffer(InventoryItem item) {
    return 1 + static_cast<std::size_t>(item);
}
// The buffer of a count shown in an inventory text field (every text but the money).
constexpr std::size_t CountBuffer(InventoryText text) {
    return ItemBuffer(InventoryItem::Count) + static_cast<std::size_t>(text) - 1;
}

// clang-format off
inline constexpr std::array<BufferRange, kInventoryBufferCount> kInventoryBuffers{{
    {Region::Inventory, 28, 3}, // Money
    {Region::Inventory, 33, 1}, // Lute
    {Region::Inventory, 34, 1}, // Crown
    {Region::Inventory, 35, 1}, // Crystal
    {Region::Inventory, 36, 1}, // Herb
    {Region::Inventory, 37, 1}, // Key
    {Region::Inventory, 38, 1}, // TNT
    {Region::Inventory, 39, 1}, // Adamant
    {Region::Inventory, 40, 1}, // Slab
    {Region::Inventory, 41, 1}, // Ruby
    {Region::Inventory, 42, 1}, // Rod
    {Region::Inventory, 43, 1}, // Floater
    {Region::Inventory, 44, 1}, // Chime
    {Region::Inventory, 45, 1}, // Tail
    {Region::Inventory, 46, 1}, // Cube
    {Region::Inventory, 47, 1}, // Bottle
    {Region::Inventory, 48, 1}, // Oxyale
    {Region::Inventory, 49, 1}, // Canoe
    {Region::Inventory, 50, 1}, // ULOrb
    {Region::Inventory, 51, 1}, // UROrb
    {Region::Inventory, 52, 1}, // LLOrb
    {Region::Inventory, 53, 1}, // LROrb
    {Region::Inventory, 54, 1}, // Tent
    {Region::Inventory, 55, 1}, // Cabin
    {Region::Inventory, 56, 1}, // House
    {Region::Inventory, 57, 1}, // Healptn
    {Region::Inventory, 58, 1}, // Pureptn
    {Region::Inventory, 59, 1}, // Softptn
}};
// clang-format on

// How a shown number sits inside a buffer: `width` little-endian bytes from byte `index`
// (0-based), shown as the stored value plus `bias` (a level is stored as level - 1).
struct NumberField {
    std::uint8_t index;
    std::uint8_t width;
    std::uint8_t bias;
};

struct CharacterNumber {
    CharacterText field;
    CharacterBuffer buffer;
    NumberField number;
};

// Every number field of a character, in decoding order.
// clang-format off
inline constexpr std::array<CharacterNumber, 26> kCharacterNumbers{{
    {CharacterText::Level, CharacterBuffer::LevelCode, {0, 1, 1}},
    {CharacterText::Experience, CharacterBuffer::ExperienceBytes, {0, 3, 0}},
    {CharacterText::ExperienceNeeded, CharacterBuffer::NextLevelBytes, {0, 2, 0}},
    {CharacterText::Strength, CharacterBuffer::StatBytes, {0, 1, 0}},
    {CharacterText::Agility, CharacterBuffer::StatBytes, {1, 1, 0}},
    {CharacterText::Intelligence, CharacterBuffer::StatBytes, {2, 1, 0}},
    {CharacterText::Vitality, CharacterBuffer::StatBytes, {3, 1, 0}},
    {CharacterText::Luck, CharacterBuffer::StatBytes, {4, 1, 0}},
    {CharacterText::HPc, CharacterBuffer::HitPointBytes, {0, 2, 0}},
    {CharacterText::HPm, CharacterBuffer::HitPointBytes, {2, 2, 0}},
    {MagicCurrent(1), CharacterBuffer::MagicPointBytes, {0, 1, 0}},
    {MagicCurrent(2), CharacterBuffer::MagicPointBytes, {1, 1, 0}},
    {MagicCurrent(3), CharacterBuffer::MagicPointBytes, {2, 1, 0}},
    {MagicCurrent(4), CharacterBuffer::MagicPointBytes, {3, 1, 0}},
    {MagicCurrent(5), CharacterBuffer::MagicPointBytes, {4, 1, 0}},
    {MagicCurrent(6), CharacterBuffer::MagicPointBytes, {5, 1, 0}},
    {MagicCurrent(7), CharacterBuffer::MagicPointBytes, {6, 1, 0}},
    {MagicCurrent(8), CharacterBuffer::MagicPointBytes, {7, 1, 0}},
    {MagicMaximum(1), CharacterBuffer::MagicPointBytes, {8, 1, 0}},
    {MagicMaximum(2), CharacterBuffer::MagicPointBytes, {9, 1, 0}},
    {MagicMaximum(3), CharacterBuffer::MagicPointBytes, {10, 1, 0}},
    {MagicMaximum(4), CharacterBuffer::MagicPointBytes, {11, 1, 0}},
    {MagicMaximum(5), CharacterBuffer::MagicPointBytes, {12, 1, 0}},
    {MagicMaximum(6), CharacterBuffer::MagicPointBytes, {13, 1, 0}},
    {MagicMaximum(7), CharacterBuffer::MagicPointBytes, {14, 1, 0}},
    {MagicMaximum(8), CharacterBuffer::MagicPointBytes, {15, 1, 0}},
}};
// clang-format on

// Weapon and armour slot bytes: bits 0-6 the item code, bit 7 the equipped mark.
inline constexpr std::uint8_t kEquippedBit = 0x80;
inline constexpr std::uint8_t kItemCodeMask = 0x7F;

// Spell level l occupies bytes 4(l-1) .. 4(l-1)+3 of SpellBytes: three spell codes, then a byte
// the editor never shows and always stores as 0.
constexpr std::size_t SpellByte(std::size_t level, std::size_t slot) {
    return 4 * (level - 1) + (slot - 1);
}
constexpr std::size_t SpellFillerByte(std::size_t level) {
    return 4 * (level - 1) + 3;
}

struct InventoryNumber {
    InventoryText field;
    std::size_t buffer; // index into kInventoryBuffers
};

// clang-format off
inline constexpr std::array<InventoryNumber, kInventoryTextCount> kInventoryNumbers{{
    {InventoryText::Money, kMoneyBuffer},
    {InventoryText::Tent, CountBuffer(InventoryText::Tent)},
    {InventoryText::Cabin, CountBuffer(InventoryText::Cabin)},
    {InventoryText::House, CountBuffer(InventoryText::House)},
    {InventoryText::Healptn, CountBuffer(InventoryText::Healptn)},
    {InventoryText::Pureptn, CountBuffer(InventoryText::Pureptn)},
    {InventoryText::Softptn, CountBuffer(InventoryText::Softptn)},
}};
// clang-format on

} // namespace codec
