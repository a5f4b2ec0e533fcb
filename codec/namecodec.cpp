/*
 * Translates names through one 256-entry table, built at compile time from runs of consecutive
 * codes. Decoding indexes it by code and encoding searches it for the character, so the two
 * directions cannot drift apart.
 */
#include "codec/namecodec.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace codec {

namespace {

constexpr std::uint8_t kBlankCode = 0xFF;
constexpr char32_t kNoLetter = U'#';

// The game's character set: runs of consecutive letter codes and the display characters they
// stand for. Every other code has no letter.
struct LetterRun {
    std::uint8_t firstCode;
    std::u32string_view letters;
};
constexpr LetterRun kLetterRuns[] = {
    {0x80, U"0123456789"},
    {0x8A, U"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {0xA4, U"abcdefghijklmnopqrstuvwxyz"},
    {0xBE, U"',.-!?"},
    {kBlankCode, U" "},
};

// The display character of every code, 0 for none; the encoder reads it backwards.
constexpr std::array<char32_t, 256> kLetters = [] {
    std::array<char32_t, 256> letters{};
    for (const LetterRun& run : kLetterRuns) {
        for (std::size_t i = 0; i < run.letters.size(); ++i) {
            // The run at 0x8A puts its third letter, C, at 0x8C. Because the table is constexpr,
            // at() turns a run reaching past 0xFF into a compile error.
            letters.at(run.firstCode + i) = run.letters[i];
        }
    }
    return letters;
}();

} // namespace

std::optional<char32_t> LetterOf(std::uint8_t code) {
    if (const char32_t letter = kLetters[code]; letter != 0) {
        return letter;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> LetterCodeOf(char32_t character) {
    // Zero fills the entries without a letter, so searching for it would return the first of those
    // codes.
    if (character == 0) {
        return std::nullopt;
    }
    const auto* found = std::find(kLetters.begin(), kLetters.end(), character);
    if (found == kLetters.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - kLetters.begin());
}

std::u32string DecodeName(std::span<const std::uint8_t, kNameLength> bytes) {
    std::u32string name;
    for (const std::uint8_t code : bytes) {
        name.push_back(LetterOf(code).value_or(kNoLetter));
    }
    return name;
}

EncodedName EncodeName(std::u32string_view text,
                       std::span<const std::uint8_t, kNameLength> previous) {
    EncodedName encoded{};
    // A position that neither branch below writes keeps this copy: bytes 8A 05 FF FF show as A#
    // and two blanks, and encode back to the same four bytes.
    std::copy(previous.begin(), previous.end(), encoded.bytes.begin());
    for (std::size_t i = 0; i < kNameLength; ++i) {
        if (i >= text.size()) {
            encoded.bytes[i] = kBlankCode;
        } else if (auto code = LetterCodeOf(text[i])) {
            encoded.bytes[i] = *code;
        }
    }
    encoded.text = std::u32string(text);
    if (encoded.text.size() < kNameLength) {
        encoded.text.resize(kNameLength, U' ');
    }
    return encoded;
}

} // namespace codec
