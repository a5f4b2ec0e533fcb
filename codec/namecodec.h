#pragma once

// Character names: four letter codes of the game's own character set, shown as text of Unicode
// code points.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace codec {

inline constexpr std::size_t kNameLength = 4;

// The display character (an ASCII character) of a letter code, or nothing.
std::optional<char32_t> LetterOf(std::uint8_t code);
// The letter code of a display character, or nothing.
std::optional<std::uint8_t> LetterCodeOf(char32_t character);

// A letter code without a row shows as "#", which has no letter code of its own, so the encoder
// keeps the original byte for it.
std::u32string DecodeName(std::span<const std::uint8_t, kNameLength> bytes);

struct EncodedName {
    std::array<std::uint8_t, kNameLength> bytes;
    std::u32string text; // the name blank-filled to four characters, for the name field
};

// Blank-fills text to four characters and encodes the first four. A character without a letter
// code keeps the byte `previous` holds at its position.
EncodedName EncodeName(std::u32string_view text,
                       std::span<const std::uint8_t, kNameLength> previous);

} // namespace codec
