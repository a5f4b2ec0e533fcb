#pragma once

// Character names: four letter codes of the game's own character set, shown as UTF-8 text.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace codec {

inline constexpr std::size_t kNameLength = 4;

// The display character (an ASCII code) of a letter code, or nothing.
std::optional<char> LetterOf(std::uint8_t code);
// The letter code of a display character (a Unicode code point), or nothing.
std::optional<std::uint8_t> LetterCodeOf(char32_t character);

// A letter code without a row shows as "#", which has no letter code of its own, so the encoder
// keeps the original byte for it.
std::string DecodeName(std::span<const std::uint8_t, kNameLength> bytes);

struct EncodedName {
    std::array<std::uint8_t, kNameLength> bytes;
    std::string text; // the name blank-filled to four characters, for the name field
};

// Blank-fills text to four characters and encodes the first four. A character without a letter
// code keeps the byte `previous` holds at its position. Invalid UTF-8 counts as such characters.
EncodedName EncodeName(std::string_view text, std::span<const std::uint8_t, kNameLength> previous);

// The number of characters (code points) in UTF-8 text, and its first `count` characters.
std::size_t CharacterCount(std::string_view text);
std::string FirstCharacters(std::string_view text, std::size_t count);

} // namespace codec
