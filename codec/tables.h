#pragma once

// The game's code tables: the code of a text is its position in its table, and texts compare
// exactly (case and trailing blanks count).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace codec {

using Table = std::span<const std::string_view>;

Table ClassTable();          // 12 rows
Table ConditionTable();      // 4 rows
Table WeaponTable();         // 41 rows, 0 = "*Empty*"
Table ArmourTable();         // 41 rows, 0 = "*Empty*"
Table SpellTable(int level); // level 1-8, 9 rows each, 0 = "*NONE*"

// The text of a code; a code without a row shows as "?" and its decimal value, so it can be
// recognised and kept unchanged by the encoder.
std::string TextOf(Table table, std::uint8_t code);

// The code of an exactly equal text, or nothing.
std::optional<std::uint8_t> CodeOf(Table table, std::string_view text);

// A spell text identifies its code on its own level: the lookup runs over every level, so
// "LAMP" gives 1 from whichever level's drop-down it came.
std::optional<std::uint8_t> SpellCodeOf(std::string_view text);

} // namespace codec
