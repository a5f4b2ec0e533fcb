#include "codec/tables.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace codec {
namespace {

struct NamedTable {
    const char* name;
    Table table;
    std::size_t rows;
};

std::vector<NamedTable> AllTables() {
    std::vector<NamedTable> tables{{"class", ClassTable(), 12},
                                   {"condition", ConditionTable(), 4},
                                   {"weapon", WeaponTable(), 41},
                                   {"armour", ArmourTable(), 41}};
    static const char* const kLevelNames[] = {"spell 1", "spell 2", "spell 3", "spell 4",
                                              "spell 5", "spell 6", "spell 7", "spell 8"};
    for (int level = 1; level <= 8; ++level) {
        tables.push_back({kLevelNames[level - 1], SpellTable(level), 9});
    }
    return tables;
}

TEST(Tables, EveryTableHasItsRowsAndEachTextGivesBackItsCode) {
    for (const NamedTable& t : AllTables()) {
        SCOPED_TRACE(t.name);
        ASSERT_EQ(t.table.size(), t.rows);
        for (std::size_t code = 0; code < t.rows; ++code) {
            const std::string text = TextOf(t.table, static_cast<std::uint8_t>(code));
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(CodeOf(t.table, text), code) << '"' << text << '"';
        }
    }
}

TEST(Tables, SpellTableOutsideTheEightLevelsIsEmpty) {
    EXPECT_TRUE(SpellTable(0).empty());
    EXPECT_TRUE(SpellTable(9).empty());
}

TEST(Tables, AnchorRows) {
    struct Case {
        Table table;
        std::uint8_t code;
        const char* text;
    } const cases[] = {
        {ClassTable(), 0, "FIGHTER"},       {ClassTable(), 2, "Bl.BELT"},
        {ClassTable(), 11, "Bl.WIZ"},       {ConditionTable(), 0, "Normal"},
        {ConditionTable(), 3, "Poisoned"},  {WeaponTable(), 0, "*Empty*"},
        {WeaponTable(), 10, "Large Knife"}, {WeaponTable(), 32, "Defense"},
        {WeaponTable(), 40, "Masmune"},     {ArmourTable(), 0, "*Empty*"},
        {ArmourTable(), 26, "Cap"},         {ArmourTable(), 32, "Ribbon"},
        {ArmourTable(), 40, "ProRing"},     {SpellTable(1), 0, "*NONE*"},
        {SpellTable(1), 3, "FOG "},         {SpellTable(1), 8, "LIT "},
        {SpellTable(2), 5, "ICE "},         {SpellTable(6), 6, "RUB "},
        {SpellTable(8), 7, "ZAP!"},         {SpellTable(8), 8, "XXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextOf(c.table, c.code), c.text);
        EXPECT_EQ(CodeOf(c.table, c.text), c.code);
    }
}

TEST(Tables, CodeWithoutRowShowsQuestionMarkAndCodeThatMatchesNoRow) {
    struct Case {
        Table table;
        std::uint8_t code;
        const char* text;
    } const cases[] = {
        {ClassTable(), 12, "?12"},    {ClassTable(), 255, "?255"},  {ConditionTable(), 4, "?4"},
        {WeaponTable(), 41, "?41"},   {ArmourTable(), 127, "?127"}, {SpellTable(3), 9, "?9"},
        {SpellTable(8), 200, "?200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextOf(c.table, c.code), c.text);
        EXPECT_EQ(CodeOf(c.table, c.text), std::nullopt);
        EXPECT_EQ(SpellCodeOf(c.text), std::nullopt);
    }
}

TEST(Tables, CaseAndTrailingBlanksCount) {
    struct Case {
        Table table;
        const char* text;
    } const cases[] = {
        {ClassTable(), "fighter"},   {ClassTable(), "FIGHTER "},   {ClassTable(), " FIGHTER"},
        {ClassTable(), ""},          {ConditionTable(), "normal"}, {WeaponTable(), "masmune"},
        {WeaponTable(), "Defense "}, {ArmourTable(), "CAP"},       {ArmourTable(), "Cap "},
        {SpellTable(2), "ICE"},      {SpellTable(2), "ICE  "},     {SpellTable(2), "ice "},
        {SpellTable(1), "FOG"},      {SpellTable(1), "*none*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(CodeOf(c.table, c.text), std::nullopt);
        EXPECT_EQ(SpellCodeOf(c.text), std::nullopt);
    }
}

TEST(Tables, SpellTextGivesItsCodeWithinItsOwnLevel) {
    EXPECT_EQ(SpellCodeOf("*NONE*"), 0);
    EXPECT_EQ(SpellCodeOf("CURE"), 1);
    EXPECT_EQ(SpellCodeOf("LAMP"), 1);
    EXPECT_EQ(SpellCodeOf("ICE "), 5);
    EXPECT_EQ(SpellCodeOf("XXXX"), 8);

    // All 64 spell texts differ, so each one alone names its code, whichever level it is from.
    std::set<std::string> seen;
    for (int level = 1; level <= 8; ++level) {
        for (std::uint8_t code = 1; code <= 8; ++code) {
            const std::string text = TextOf(SpellTable(level), code);
            SCOPED_TRACE(text);
            EXPECT_EQ(text.size(), 4u);
            EXPECT_TRUE(seen.insert(text).second);
            EXPECT_EQ(SpellCodeOf(text), code);
        }
    }
}

} // namespace
} // namespace codec
