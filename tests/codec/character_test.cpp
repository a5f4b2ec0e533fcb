/*
 * Builds one sample character as raw buffers and checks how it turns into field texts and equipped
 * marks, and how those turn back into bytes. The encoding tests decode the sample, usually change
 * some texts or marks, and encode into buffers that still hold the earlier bytes. That destination
 * is an input too: where a text matches no table row, EncodeCharacter leaves the stored code in
 * place. Numeric texts follow another rule, being parsed, rounded and clamped to what their bytes
 * can hold.
 */
#include "codec/character.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace codec {
namespace {

using Bytes = std::vector<std::uint8_t>;
using B = CharacterBuffer;
using T = CharacterText;

// Copies the view into a vector because std::span has no operator==, so EXPECT_EQ could not
// compare it with the expected bytes.
Bytes Of(std::span<const std::uint8_t> bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// The size check stops the transform from writing past the buffer. A failed ASSERT_EQ returns from
// this helper only, so the calling test carries on with that buffer unset.
void Set(CharacterBuffers& buffers, CharacterBuffer buffer, std::initializer_list<int> bytes) {
    auto target = buffers[buffer];
    ASSERT_EQ(target.size(), bytes.size());
    std::transform(bytes.begin(), bytes.end(), target.begin(),
                   [](int b) { return static_cast<std::uint8_t>(b); });
}

// A plausible character whose every field decodes through a table row.
class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Set(hero, B::ClassCode, {6});
        Set(hero, B::ConditionCode, {3});
        Set(hero, B::NameBytes, {0x8B, 0xB2, 0xFF, 0xFF});
        // Numbers are stored low byte first: 0, 0, 1 is 1 * 65536, and the hit points 0x2C, 0x01
        // are 44 + 256 = 300.
        Set(hero, B::ExperienceBytes, {0x00, 0x00, 0x01});
        Set(hero, B::HitPointBytes, {0x2C, 0x01, 0xF4, 0x01});
        Set(hero, B::StatBytes, {10, 20, 30, 40, 99});
        Set(hero, B::NextLevelBytes, {0x34, 0x12});
        Set(hero, B::WeaponBytes, {0x80, 0x00, 0xA8, 0x8A});
        Set(hero, B::ArmourBytes, {0x20, 0x9A, 0x00, 0x28});
        // The level is stored one lower than it is shown, so 49 reads as "50".
        Set(hero, B::LevelCode, {49});
        // Four bytes per level, so level L, slot S lies at index (L - 1) * 4 + (S - 1). The fourth
        // bytes 7, 9, 0xAA and 0xFF are nonzero so that a decoder showing them, or an encoder
        // keeping them, is caught.
        Set(hero, B::SpellBytes, {5, 0, 0, 7, 1, 5, 8, 9, 2, 2, 2, 0, 3, 4, 5, 0xAA,
                                  6, 7, 8, 1, 0, 0, 0, 0, 1, 1, 1, 1, 8, 7, 6, 0xFF});
        // Every magic-point byte differs, so two levels or the current and maximum that swap
        // places show.
        Set(hero, B::MagicPointBytes, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18});
    }

    // The buffers as an encode of unchanged fields should leave them: the fourth byte of each
    // level's group of four spell bytes 0.
    CharacterBuffers WithFillersZeroed(CharacterBuffers buffers) {
        // These are the indexes (level - 1) * 4 + 3. The buffers were passed by value, so the
        // caller's copy keeps its original fourth bytes.
        for (std::size_t filler : {3, 7, 11, 15, 19, 23, 27, 31}) {
            buffers[B::SpellBytes][filler] = 0;
        }
        return buffers;
    }

    // GoogleTest constructs a new fixture for every test and runs SetUp on it, so a test may
    // overwrite these buffers without affecting another.
    CharacterBuffers hero;
};

TEST_F(CharacterTest, DecodesEveryField) {
    const CharacterFields f = DecodeCharacter(hero);
    EXPECT_TRUE(f.name == U"Bo  ");
    EXPECT_EQ(f[T::Class], "KNIGHT");
    EXPECT_EQ(f[T::Condition], "Poisoned");
    EXPECT_EQ(f[T::Level], "50");
    EXPECT_EQ(f[T::Experience], "65536");
    EXPECT_EQ(f[T::ExperienceNeeded], "4660");
    EXPECT_EQ(f[T::HPc], "300");
    EXPECT_EQ(f[T::HPm], "500");
    const char* const stats[] = {"10", "20", "30", "40", "99"};
    for (std::size_t i = 0; i < 5; ++i) {
        // Stepping on from Strength relies on the five stat texts being declared in the order of
        // StatBytes; Luck is the fifth.
        EXPECT_EQ(f[T::Strength + i], stats[i]);
    }
    // Levels count from 1. The eight current values come first and the eight maximums after them,
    // so level 3 reads index 2 (value 3) and index 10 (value 13).
    for (std::size_t level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(f[MagicCurrent(level)], std::to_string(level));
        EXPECT_EQ(f[MagicMaximum(level)], std::to_string(10 + level));
    }
}

// The top bit of a slot byte is the equipped mark and the low seven bits are the item code: 168 =
// 128 + 40 is an equipped Masmune. Weapons and armour have separate tables, so the same code 40 is
// ProRing in an armour slot. Code 0 is an empty slot, which can still carry the mark.
TEST_F(CharacterTest, WeaponAndArmourSlotBytes) {
    struct Slot {
        CharacterText text;
        std::size_t mark;
        const char* shown;
        bool equipped;
    } const slots[] = {
        {WeaponSlot(1), WeaponMark(1), "*Empty*", true},     // 128
        {WeaponSlot(2), WeaponMark(2), "*Empty*", false},    // 0
        {WeaponSlot(3), WeaponMark(3), "Masmune", true},     // 168
        {WeaponSlot(4), WeaponMark(4), "Large Knife", true}, // 138
        {ArmourSlot(1), ArmourMark(1), "Ribbon", false},     // 32
        {ArmourSlot(2), ArmourMark(2), "Cap", true},         // 154
        {ArmourSlot(3), ArmourMark(3), "*Empty*", false},    // 0
        {ArmourSlot(4), ArmourMark(4), "ProRing", false},    // 40
    };
    const CharacterFields f = DecodeCharacter(hero);
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.shown);
        EXPECT_EQ(f[s.text], s.shown);
        EXPECT_EQ(f.equipped[s.mark], s.equipped);
    }
}

TEST_F(CharacterTest, SpellsComeFromTheirOwnLevelAndFourthBytesAreNotShown) {
    const CharacterFields f = DecodeCharacter(hero);
    // A spell code has meaning only within its level: 5 is FIRE at level 1, ICE at level 2 and
    // SLP2 at level 4.
    const char* const expected[8][3] = {
        {"FIRE", "*NONE*", "*NONE*"}, {"LAMP", "ICE ", "SLOW"}, {"HRM2", "HRM2", "HRM2"},
        {"AICE", "AMUT", "SLP2"},     {"BANE", "WARP", "SLO2"}, {"*NONE*", "*NONE*", "*NONE*"},
        {"CUR4", "CUR4", "CUR4"},     {"XXXX", "ZAP!", "STOP"},
    };
    for (std::size_t level = 1; level <= 8; ++level) {
        for (std::size_t slot = 1; slot <= 3; ++slot) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(slot));
            EXPECT_EQ(f[Spell(level, slot)], expected[level - 1][slot - 1]);
        }
    }
}

TEST_F(CharacterTest, DecodeThenEncodeGivesTheBytesBackWithFourthSpellBytesZeroed) {
    CharacterFields fields = DecodeCharacter(hero);
    // Starts as a copy of the sample because the encoder falls back on the bytes already there.
    CharacterBuffers encoded = hero;
    const std::u32string shown = EncodeCharacter(fields, encoded);
    EXPECT_EQ(encoded, WithFillersZeroed(hero));

    // The second time, with the name as the field shows it, nothing moves.
    fields.name = shown;
    EXPECT_TRUE(EncodeCharacter(fields, encoded) == shown);
    EXPECT_EQ(encoded, WithFillersZeroed(hero));
}

TEST_F(CharacterTest, CodesWithoutRowsShowAsQuestionMarkAndSurviveAnEncode) {
    Set(hero, B::ClassCode, {12});
    Set(hero, B::ConditionCode, {200});
    Set(hero, B::NameBytes, {0x00, 0x8A, 0xC4, 0xFE});
    // 0xC5 and 0x45 share the code 69 and differ only in the equipped bit, so both show "?69" with
    // different marks.
    Set(hero, B::WeaponBytes, {0xC5, 0x45, 0x29, 0xFF});
    Set(hero, B::ArmourBytes, {0x7F, 0xA9, 0x00, 0x80});
    hero[B::SpellBytes][9] = 9;    // level 3, slot 2
    hero[B::SpellBytes][30] = 255; // level 8, slot 3

    CharacterFields f = DecodeCharacter(hero);
    EXPECT_EQ(f[T::Class], "?12");
    EXPECT_EQ(f[T::Condition], "?200");
    // Names have their own placeholder: a letter code without a row shows as '#', with no number.
    EXPECT_TRUE(f.name == U"#A##");
    EXPECT_EQ(f[WeaponSlot(1)], "?69");
    EXPECT_TRUE(f.equipped[WeaponMark(1)]);
    EXPECT_EQ(f[WeaponSlot(2)], "?69");
    EXPECT_FALSE(f.equipped[WeaponMark(2)]);
    EXPECT_EQ(f[WeaponSlot(3)], "?41");
    EXPECT_EQ(f[WeaponSlot(4)], "?127");
    EXPECT_EQ(f[ArmourSlot(1)], "?127");
    EXPECT_EQ(f[ArmourSlot(2)], "?41");
    EXPECT_EQ(f[Spell(3, 2)], "?9");
    EXPECT_EQ(f[Spell(8, 3)], "?255");

    CharacterBuffers encoded = hero;
    EncodeCharacter(f, encoded);
    EXPECT_EQ(encoded, WithFillersZeroed(hero));

    // The equipped mark still follows the check box for a slot whose item has no row.
    f.equipped[WeaponMark(1)] = false;
    f.equipped[WeaponMark(2)] = true;
    EncodeCharacter(f, encoded);
    // Only the top bit moves: 0xC5 - 128 = 0x45 and 0x45 + 128 = 0xC5, while the unknown code 69
    // stays.
    EXPECT_EQ(Of(encoded[B::WeaponBytes]), (Bytes{0x45, 0xC5, 0x29, 0xFF}));
}

// Table texts match exactly. A different case, an added or dropped space, another spelling or an
// empty text finds no row, so the stored code stays, while the equipped mark is still written:
// slot 3 goes from 168 to 40.
TEST_F(CharacterTest, TextsMatchingNoRowKeepTheStoredCode) {
    CharacterFields f = DecodeCharacter(hero);
    f[T::Class] = "knight";
    f[T::Condition] = "Poisoned ";
    f[WeaponSlot(3)] = "Masamune";
    f.equipped[WeaponMark(3)] = false;
    f[ArmourSlot(2)] = "";
    f[Spell(2, 2)] = "ICE";
    f[Spell(5, 1)] = "?6";
    EncodeCharacter(f, hero);
    EXPECT_EQ(hero[B::ClassCode][0], 6);
    EXPECT_EQ(hero[B::ConditionCode][0], 3);
    EXPECT_EQ(hero[B::WeaponBytes][2], 40);   // Masmune, now unequipped
    EXPECT_EQ(hero[B::ArmourBytes][1], 0x9A); // Cap, still equipped
    EXPECT_EQ(hero[B::SpellBytes][5], 5);     // level 2, slot 2
    EXPECT_EQ(hero[B::SpellBytes][16], 6);    // level 5, slot 1
}

TEST_F(CharacterTest, EncodesEditedFields) {
    CharacterFields f = DecodeCharacter(hero);
    f.name = U"AB";
    f[T::Class] = "Bl.WIZ";
    f[T::Condition] = "Normal";
    f[T::Level] = "1";
    f[T::Experience] = "999935";
    f[T::ExperienceNeeded] = "";
    f[T::HPc] = "999";
    f[T::HPm] = "1";
    f[T::Luck] = "7";
    f[MagicMaximum(8)] = "9";
    f[MagicMaximum(1)] = "0";
    f[WeaponSlot(1)] = "Masmune";
    f.equipped[WeaponMark(1)] = true;
    f[WeaponSlot(2)] = "*Empty*";
    f.equipped[WeaponMark(2)] = true;
    f[WeaponSlot(3)] = "*Empty*";
    f.equipped[WeaponMark(3)] = false;
    f[ArmourSlot(1)] = "Ribbon";
    f.equipped[ArmourMark(1)] = true;
    for (std::size_t level = 1; level <= 8; ++level) {
        for (std::size_t slot = 1; slot <= 3; ++slot) {
            // This changes the texts only. The spell bytes in hero keep their old codes until the
            // encode, and those are what an unmatched text falls back on.
            f[Spell(level, slot)] = "*NONE*";
        }
    }
    f[Spell(2, 1)] = "CURE"; // a level 1 text in a level 2 slot
    f[Spell(2, 2)] = "ICE ";
    f[Spell(3, 3)] = "XXXX";

    EXPECT_TRUE(EncodeCharacter(f, hero) == U"AB  ");
    EXPECT_EQ(Of(hero[B::NameBytes]), (Bytes{138, 139, 255, 255}));
    EXPECT_EQ(hero[B::ClassCode][0], 11);
    EXPECT_EQ(hero[B::ConditionCode][0], 0);
    EXPECT_EQ(hero[B::LevelCode][0], 0);
    // 999935 is 15 * 65536 + 65 * 256 + 255, stored low byte first.
    EXPECT_EQ(Of(hero[B::ExperienceBytes]), (Bytes{0xFF, 0x41, 0x0F}));
    EXPECT_EQ(Of(hero[B::NextLevelBytes]), (Bytes{0, 0}));
    EXPECT_EQ(Of(hero[B::HitPointBytes]), (Bytes{231, 3, 1, 0}));
    EXPECT_EQ(Of(hero[B::StatBytes]), (Bytes{10, 20, 30, 40, 7}));
    EXPECT_EQ(Of(hero[B::MagicPointBytes]),
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0, 12, 13, 14, 15, 16, 17, 9}));
    EXPECT_EQ(Of(hero[B::WeaponBytes]), (Bytes{168, 128, 0, 0x8A}));
    EXPECT_EQ(hero[B::ArmourBytes][0], 0xA0);
    Bytes spells(32, 0);
    // CURE has no row at level 2, so the stored 1 (LAMP) stays, rather than the 0 of the
    // overwritten "*NONE*" text.
    spells[4] = 1;
    spells[5] = 5;
    spells[10] = 8;
    EXPECT_EQ(Of(hero[B::SpellBytes]), spells);
}

// Clamping comes after the level's minus one: "300" gives 299, then 255, and "0" gives -1, then 0.
// Halves round up, so "2.5" becomes 3 and "255.5" becomes 256, carrying into the second byte.
// Spaces are skipped, reading stops at the first other character ("1e9" gives 1), and a text
// without digits gives 0.
TEST_F(CharacterTest, NumbersOutsideTheByteRangesStayInside) {
    struct Case {
        CharacterText field;
        std::string text;
        CharacterBuffer buffer;
        Bytes bytes;
    } const cases[] = {
        {T::Level, "50", B::LevelCode, {49}},
        {T::Level, "0", B::LevelCode, {0}},
        {T::Level, "-3", B::LevelCode, {0}},
        {T::Level, "", B::LevelCode, {0}},
        {T::Level, "300", B::LevelCode, {255}},
        {T::Level, std::string(400, '9'), B::LevelCode, {255}},
        {T::Experience, "0", B::ExperienceBytes, {0, 0, 0}},
        {T::Experience, "99999999999", B::ExperienceBytes, {0xFF, 0xFF, 0xFF}},
        {T::Experience, "-1", B::ExperienceBytes, {0, 0, 0}},
        {T::Experience, "255.5", B::ExperienceBytes, {0, 1, 0}},
        {T::ExperienceNeeded, "65535", B::NextLevelBytes, {0xFF, 0xFF}},
        {T::ExperienceNeeded, "65536", B::NextLevelBytes, {0xFF, 0xFF}},
        {T::HPm, "1e9", B::HitPointBytes, {0x2C, 0x01, 1, 0}},
        {T::Strength, "2.5", B::StatBytes, {3, 20, 30, 40, 99}},
        {T::Strength, "abc", B::StatBytes, {0, 20, 30, 40, 99}},
        {T::Strength, " 1 2 ", B::StatBytes, {12, 20, 30, 40, 99}},
        {MagicCurrent(1),
         "256",
         B::MagicPointBytes,
         {255, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // Each case starts from a fresh copy, and the whole buffer is compared, so a write that
        // spills into a neighbouring value fails as well.
        CharacterBuffers buffers = hero;
        CharacterFields f = DecodeCharacter(buffers);
        f[c.field] = c.text;
        EncodeCharacter(f, buffers);
        EXPECT_EQ(Of(buffers[c.buffer]), c.bytes);
    }
}

} // namespace
} // namespace codec
