/*
 * Translates one character between its raw buffers and the texts and marks of a CharacterFields.
 * Decoding and encoding walk the same kCharacterNumbers and kEquipmentKinds rows, so a row added
 * there takes part in both directions. Encoding works in place: where a lookup finds no code it
 * falls back on the byte already there, so the buffers must hold the character's current data
 * before the call. StoredText applies the number rules alone and touches no buffer.
 */
#include "codec/character.h"

#include "codec/namecodec.h"
#include "codec/number.h"
#include "codec/tables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace codec {

namespace {

// The row's index counts from the start of its own buffer, and index plus width must stay within
// that buffer, as subspan requires.
std::span<const std::uint8_t> NumberBytes(const CharacterBuffers& buffers,
                                          const CharacterNumber& entry) {
    return buffers[entry.buffer].subspan(entry.number.index, entry.number.width);
}

std::span<std::uint8_t> NumberBytes(CharacterBuffers& buffers, const CharacterNumber& entry) {
    return buffers[entry.buffer].subspan(entry.number.index, entry.number.width);
}

std::uint8_t& SingleByte(CharacterBuffers& buffers, CharacterBuffer buffer) {
    return buffers[buffer][0];
}

} // namespace

CharacterFields DecodeCharacter(const CharacterBuffers& buffers) {
    CharacterFields fields;

    fields.name = DecodeName(buffers[CharacterBuffer::NameBytes].first<kNameLength>());
    fields[CharacterText::Class] = TextOf(ClassTable(), buffers[CharacterBuffer::ClassCode][0]);
    fields[CharacterText::Condition] =
        TextOf(ConditionTable(), buffers[CharacterBuffer::ConditionCode][0]);

    for (const CharacterNumber& entry : kCharacterNumbers) {
        // The bias is added after reading: with a bias of 1, a stored 4 shows as 5.
        fields[entry.field] =
            NumberText(ReadLittleEndian(NumberBytes(buffers, entry)) + entry.number.bias);
    }

    for (const EquipmentKind& kind : kEquipmentKinds) {
        const auto slots = buffers[kind.buffer];
        // Slots count from 1 and bytes from 0: armour slot 1 reads byte 0 and sets mark 4, just
        // after the four weapon marks.
        for (std::size_t slot = 1; slot <= kSlotCount; ++slot) {
            const std::uint8_t byte = slots[slot - 1];
            fields.equipped[kind.markIndex(slot)] = (byte & kEquippedBit) != 0;
            fields[kind.slotText(slot)] = TextOf(kind.table(), byte & kItemCodeMask);
        }
    }

    const auto spells = buffers[CharacterBuffer::SpellBytes];
    for (std::size_t level = 1; level <= kSpellLevels; ++level) {
        for (std::size_t slot = 1; slot <= kSpellsPerLevel; ++slot) {
            fields[Spell(level, slot)] =
                TextOf(SpellTable(static_cast<int>(level)), spells[SpellByte(level, slot)]);
        }
    }
    return fields;
}

std::u32string EncodeCharacter(const CharacterFields& fields, CharacterBuffers& buffers) {
    const auto nameBytes = buffers[CharacterBuffer::NameBytes];
    // Takes the stored bytes along with the new text, so it has to run before the copy below
    // overwrites them.
    EncodedName name =
        EncodeName(fields.name, std::span<const std::uint8_t>(nameBytes).first<kNameLength>());
    std::copy(name.bytes.begin(), name.bytes.end(), nameBytes.begin());

    // A text outside the table keeps the stored code, so codes the editor has no row for survive.
    if (auto code = CodeOf(ClassTable(), fields[CharacterText::Class])) {
        SingleByte(buffers, CharacterBuffer::ClassCode) = *code;
    }
    if (auto code = CodeOf(ConditionTable(), fields[CharacterText::Condition])) {
        SingleByte(buffers, CharacterBuffer::ConditionCode) = *code;
    }

    for (const CharacterNumber& entry : kCharacterNumbers) {
        const auto bytes = NumberBytes(buffers, entry);
        WriteLittleEndian(bytes,
                          StoredNumber(fields[entry.field], bytes.size(), entry.number.bias));
    }

    for (const EquipmentKind& kind : kEquipmentKinds) {
        const auto slots = buffers[kind.buffer];
        for (std::size_t slot = 1; slot <= kSlotCount; ++slot) {
            std::uint8_t& byte = slots[slot - 1];
            // The old byte also carries the equipped mark, so the fallback is masked; otherwise a
            // slot no longer marked in the fields would stay equipped.
            const std::uint8_t item =
                CodeOf(kind.table(), fields[kind.slotText(slot)])
                    .value_or(static_cast<std::uint8_t>(byte & kItemCodeMask));
            byte = static_cast<std::uint8_t>(
                item | (fields.equipped[kind.markIndex(slot)] ? kEquippedBit : 0));
        }
    }

    const auto spells = buffers[CharacterBuffer::SpellBytes];
    for (std::size_t level = 1; level <= kSpellLevels; ++level) {
        for (std::size_t slot = 1; slot <= kSpellsPerLevel; ++slot) {
            std::uint8_t& byte = spells[SpellByte(level, slot)];
            byte = SpellCodeOf(fields[Spell(level, slot)]).value_or(byte);
        }
        // Zeroed unconditionally, so encoding unchanged fields still alters a buffer whose filler
        // byte held something else.
        spells[SpellFillerByte(level)] = 0;
    }
    // A member of a local is not moved implicitly on return; without std::move the text would be
    // copied.
    return std::move(name.text);
}

std::string StoredText(CharacterText field, std::string_view text) {
    const auto* entry =
        std::find_if(kCharacterNumbers.begin(), kCharacterNumbers.end(),
                     [field](const CharacterNumber& row) { return row.field == field; });
    if (entry == kCharacterNumbers.end()) {
        return std::string(text);
    }
    // Adds the bias back as DecodeCharacter does, since StoredNumber yields the value as the
    // buffer holds it.
    return NumberText(StoredNumber(text, entry->number.width, entry->number.bias) +
                      entry->number.bias);
}

} // namespace codec
