/*
 * Holds the class, condition, weapon, armour and spell tables against a typed transcription, then
 * probes the lookups at their edges. TranscribedRows parses the typed rows and TablesByName
 * gathers the tables under the names those rows use, so the first test can join the two and
 * compare them in both directions. The other tests cover levels and codes outside the tables,
 * exact matching of text, and the search for a spell text without its level.
 */
#include "codec/tables.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace codec {
namespace {

// One row of the value tables as typed into tests/data/value_tables.txt.
struct Row {
    std::string table;
    int code;
    std::string text;
};

// A line such as spell2 5 "ICE " becomes table spell2, code 5 and a text that keeps its trailing
// blank; reading the text with the stream would drop that blank. A file that cannot be opened
// gives no rows, so the counts checked by the callers fail as well.
std::vector<Row> TranscribedRows() {
    std::ifstream in(ORVEDIT_TEST_DATA "/value_tables.txt");
    EXPECT_TRUE(in.good()) << "value_tables.txt is missing";
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        std::istringstream head(line.substr(0, open));
        Row row;
        head >> row.table >> row.code;
        EXPECT_TRUE(open != std::string::npos && close > open && head) << line;
        // Without any quote both positions are npos and the unsigned arithmetic wraps, so substr
        // takes the whole line instead of throwing. The expectation above has already reported the
        // line by then.
        row.text = line.substr(open + 1, close - open - 1);
        rows.push_back(row);
    }
    return rows;
}

// The keys must be spelt as in the first column of the transcription, for example spell3 for level
// 3, because the rows are joined to the tables by this name.
std::map<std::string, Table> TablesByName() {
    std::map<std::string, Table> tables{{"class", ClassTable()},
                                        {"condition", ConditionTable()},
                                        {"weapon", WeaponTable()},
                                        {"armour", ArmourTable()}};
    for (int level = 1; level <= 8; ++level) {
        tables["spell" + std::to_string(level)] = SpellTable(level);
    }
    return tables;
}

// Both directions against the transcription: every typed row is in the code's table at its code,
// and every row of the code's tables is typed, so a misspelt, lost or extra text (a trailing blank
// included) shows up as the row that differs.
TEST(Tables, EqualTheTranscribedTablesRowByRow) {
    const std::vector<Row> rows = TranscribedRows();
    // The sum is 170; each of the eight spell levels has nine rows, codes 0 to 8.
    ASSERT_EQ(rows.size(), 12u + 4u + 41u + 41u + 8u * 9u);
    const std::map<std::string, Table> tables = TablesByName();

    std::map<std::string, std::map<int, std::string>> typed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table + " " + std::to_string(row.code) + " \"" + row.text + "\"");
        ASSERT_EQ(tables.count(row.table), 1u);
        EXPECT_TRUE(typed[row.table].emplace(row.code, row.text).second) << "typed twice";
        const Table table = tables.at(row.table);
        // Guards the narrowing below, where code 256 would otherwise be looked up as 0. A negative
        // code turns into a huge size_t and fails here too.
        ASSERT_LT(static_cast<std::size_t>(row.code), table.size());
        EXPECT_EQ(TextOf(table, static_cast<std::uint8_t>(row.code)), row.text);
        EXPECT_EQ(CodeOf(table, row.text), row.code);
        if (row.table.starts_with("spell")) {
            EXPECT_EQ(SpellCodeOf(row.text), row.code);
        }
    }
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        EXPECT_EQ(table.size(), typed[name].size());
        for (std::size_t code = 0; code < table.size(); ++code) {
            const auto found = typed[name].find(static_cast<int>(code));
            ASSERT_NE(found, typed[name].end())
                << "code " << code << " \"" << table[code] << "\" is not in the transcription";
            EXPECT_EQ(std::string(table[code]), found->second) << "code " << code;
        }
    }
}

TEST(Tables, SpellTableOutsideTheEightLevelsIsEmpty) {
    EXPECT_TRUE(SpellTable(0).empty());
    EXPECT_TRUE(SpellTable(9).empty());
}

// Codes 12, 4, 41 and 9 are the first ones past the end of their tables, and 255 is the largest a
// byte holds. The question mark text is for display only: looking it up gives no code back.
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
        // The search across all levels has to be as strict as the lookup in one table, and texts
        // from the other tables must not pass for spells.
        EXPECT_EQ(SpellCodeOf(c.text), std::nullopt);
    }
}

TEST(Tables, SpellTextGivesItsCodeWithinItsOwnLevel) {
    EXPECT_EQ(SpellCodeOf("*NONE*"), 0);
    EXPECT_EQ(SpellCodeOf("CURE"), 1);
    // CURE and LAMP share code 1, so they come from different levels: the code alone does not tell
    // which spell is meant.
    EXPECT_EQ(SpellCodeOf("LAMP"), 1);
    EXPECT_EQ(SpellCodeOf("ICE "), 5);
    EXPECT_EQ(SpellCodeOf("XXXX"), 8);

    // All 64 spell texts differ, so each one alone names its code, whichever level it is from.
    std::set<std::string> seen;
    for (const Row& row : TranscribedRows()) {
        // Code 0 is *NONE*, which is no four-character spell text. Codes 1 to 8 on eight levels
        // leave the 64 counted below.
        if (!row.table.starts_with("spell") || row.code == 0) {
            continue;
        }
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.text.size(), 4u);
        EXPECT_TRUE(seen.insert(row.text).second);
        EXPECT_EQ(SpellCodeOf(row.text), row.code);
    }
    EXPECT_EQ(seen.size(), 64u);
}

} // namespace
} // namespace codec
