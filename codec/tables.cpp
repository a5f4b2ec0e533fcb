/*
 * Translates between one-byte codes and the display texts of classes, conditions, weapons, armour
 * and spells. An entry's position in its array is its code, so the arrays are the only source for
 * both directions. The table getters pick an array, which callers pass to TextOf for code to text
 * or to CodeOf for text to code. SpellCodeOf skips that choice and searches the spells of all
 * levels at once.
 */
#include "codec/tables.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace codec {

namespace {

using namespace std::string_view_literals;

// Order is data here: inserting, removing or moving an entry renumbers those after it. FIGHTER is
// 0 and KNIGHT, opening the second row, is 6.
constexpr std::array kClasses{
    "FIGHTER"sv, "THIEF"sv, "Bl.BELT"sv, "RedMAGE"sv, "Wh.MAGE"sv, "Bl.MAGE"sv,
    "KNIGHT"sv,  "NINJA"sv, "MASTER"sv,  "RedWIZ"sv,  "Wh.WIZ"sv,  "Bl.WIZ"sv,
};

constexpr std::array kConditions{"Normal"sv, "Slain"sv, "Stoned"sv, "Poisoned"sv};

// Codes run from 0 for "*Empty*" to 40 for "Masmune"; the array's size is deduced from the list,
// so 41 is the first code without a text.
constexpr std::array kWeapons{
    "*Empty*"sv,     "Wooden Nunchucks"sv, "Small Knife"sv,  "Wooden Staff"sv,  "Rapier"sv,
    "Iron Hammer"sv, "Short Sword"sv,      "Hand Axe"sv,     "Scimitar"sv,      "Iron Nunchucks"sv,
    "Large Knife"sv, "Iron Staff"sv,       "Sabre"sv,        "Long Sword"sv,    "Great Axe"sv,
    "Falchion"sv,    "Silver Knife"sv,     "Silver Sword"sv, "Silver Hammer"sv, "Silver Axe"sv,
    "Flame Sword"sv, "Ice Sword"sv,        "Dragon Sword"sv, "Giant Sword"sv,   "Sun Sword"sv,
    "Coral Sword"sv, "Were Sword"sv,       "Rune Sword"sv,   "Power Staff"sv,   "Light Axe"sv,
    "Heal Staff"sv,  "Mage Staff"sv,       "Defense"sv,      "Wizard Staff"sv,  "Vorpal"sv,
    "CatClaw"sv,     "Thor Hammer"sv,      "Bane Sword"sv,   "Katana"sv,        "Xcalbur"sv,
    "Masmune"sv,
};

constexpr std::array kArmour{
    "*Empty*"sv,         "Cloth"sv,           "Wooden Armour"sv,
    "Chain Armour"sv,    "Iron Armour"sv,     "Steel Armour"sv,
    "Silver Armour"sv,   "Flame Armour"sv,    "Ice Armour"sv,
    "Opal Armour"sv,     "Dragon Armour"sv,   "Copper Bracelet"sv,
    "Silver Bracelet"sv, "Gold Bracelet"sv,   "Opal Bracelet"sv,
    "White Shirt"sv,     "Black Shirt"sv,     "Wooden Shield"sv,
    "Iron Shield"sv,     "Silver Shield"sv,   "Flame Shield"sv,
    "Ice Shield"sv,      "Opal Shield"sv,     "Aegis Shield"sv,
    "Buckler"sv,         "ProCape"sv,         "Cap"sv,
    "Wooden Helmet"sv,   "Iron Helmet"sv,     "Silver Helmet"sv,
    "Opal Helmet"sv,     "Heal Helmet"sv,     "Ribbon"sv,
    "Gloves"sv,          "Copper Gauntlet"sv, "Iron Gauntlet"sv,
    "Silver Gauntlet"sv, "Zeus Gauntlet"sv,   "Power Gauntlet"sv,
    "Opal Gauntlet"sv,   "ProRing"sv,
};

constexpr std::string_view kNoSpell = "*NONE*";

// One row per level; the three-letter spells carry their trailing blank, as the game pads them.
constexpr std::array<std::array<std::string_view, 9>, 8> kSpells{{
    {kNoSpell, "CURE", "HARM", "FOG ", "RUSE", "FIRE", "SLEP", "LOCK", "LIT "},
    {kNoSpell, "LAMP", "MUTE", "ALIT", "INVS", "ICE ", "DARK", "TMPR", "SLOW"},
    {kNoSpell, "CUR2", "HRM2", "AFIR", "HEAL", "FIR2", "HOLD", "LIT2", "LOK2"},
    {kNoSpell, "PURE", "FEAR", "AICE", "AMUT", "SLP2", "FAST", "CONF", "ICE2"},
    {kNoSpell, "CUR3", "LIFE", "HRM3", "HEL2", "FIR3", "BANE", "WARP", "SLO2"},
    {kNoSpell, "SOFT", "EXIT", "FOG2", "INV2", "LIT3", "RUB ", "QAKE", "STUN"},
    {kNoSpell, "CUR4", "HRM4", "ARUB", "HEL3", "ICE3", "BRAK", "SABR", "BLND"},
    {kNoSpell, "LIF2", "FADE", "WALL", "XFER", "NUKE", "STOP", "ZAP!", "XXXX"},
}};

} // namespace

Table ClassTable() {
    return kClasses;
}
Table ConditionTable() {
    return kConditions;
}
Table WeaponTable() {
    return kWeapons;
}
Table ArmourTable() {
    return kArmour;
}

// Levels count from 1 while the rows count from 0, so level 3 reads kSpells[2]. Level 0 or 9
// yields an empty table, in which TextOf finds no code and CodeOf no text.
Table SpellTable(int level) {
    if (level < 1 || level > static_cast<int>(kSpells.size())) {
        return {};
    }
    return kSpells[static_cast<std::size_t>(level - 1)];
}

// A code past the table's end still gets a visible text that keeps its number: weapon code 41
// becomes "?41".
std::string TextOf(Table table, std::uint8_t code) {
    if (code < table.size()) {
        return std::string(table[code]);
    }
    // Appended rather than "?" + text: gcc 12 at -O2 warns (-Wrestrict) about the insert at the
    // front that operator+ makes of the latter, for overlaps that cannot happen.
    std::string unknown = "?";
    unknown += std::to_string(code);
    return unknown;
}

// The match is exact, including case and trailing blanks, and the lowest code wins. A "?41" made
// by TextOf is not an entry, so it gives nullopt rather than 41. The cast loses nothing for the
// tables here, which have at most 41 entries.
std::optional<std::uint8_t> CodeOf(Table table, std::string_view text) {
    for (std::size_t code = 0; code < table.size(); ++code) {
        if (table[code] == text) {
            return static_cast<std::uint8_t>(code);
        }
    }
    return std::nullopt;
}

// The result is a position within a level and does not tell which level: "CURE" and "LAMP" both
// give 1. Blanks count, so "FOG " gives 3 but "FOG" gives nullopt.
std::optional<std::uint8_t> SpellCodeOf(std::string_view text) {
    // Every spell text of every level, the first level's code for a text on several: "*NONE*"
    // heads every level with code 0. A view switch looks up all 24 spell slots.
    static const std::unordered_map<std::string_view, std::uint8_t> codes = [] {
        std::unordered_map<std::string_view, std::uint8_t> first;
        for (const auto& level : kSpells) {
            for (std::size_t code = 0; code < level.size(); ++code) {
                // try_emplace leaves an existing key alone, which is what keeps the first level's
                // code. The keys are views into kSpells, which outlives the map.
                first.try_emplace(level[code], static_cast<std::uint8_t>(code));
            }
        }
        return first;
    }();
    if (const auto found = codes.find(text); found != codes.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace codec
