#include "codec/namecodec.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace codec {
namespace {

using Name = std::array<std::uint8_t, kNameLength>;

// Bytes no table row produces, so a test sees whether a position was kept or overwritten.
constexpr Name kPrevious{0x01, 0x02, 0x03, 0x04};

// For the trace of a failing case: the code points as decimal numbers.
std::string Spelled(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        out += std::to_string(static_cast<std::uint32_t>(c)) + ' ';
    }
    return out;
}

TEST(NameCodec, ExampleNamesBothDirections) {
    struct Case {
        std::u32string text;
        Name bytes;
        std::u32string shown; // the name field afterwards, and what the bytes decode to
    } const cases[] = {
        {U"Ab1?", {0x8A, 0xA5, 0x81, 0xC3}, U"Ab1?"}, {U"Bo", {0x8B, 0xB2, 0xFF, 0xFF}, U"Bo  "},
        {U"AB", {0x8A, 0x8B, 0xFF, 0xFF}, U"AB  "},   {U"", {0xFF, 0xFF, 0xFF, 0xFF}, U"    "},
        {U"O'K.", {0x98, 0xBE, 0x94, 0xC0}, U"O'K."}, {U"Zz9-", {0xA3, 0xBD, 0x89, 0xC1}, U"Zz9-"},
        {U"0a,!", {0x80, 0xA4, 0xBF, 0xC2}, U"0a,!"}, {U" x ", {0xFF, 0xBB, 0xFF, 0xFF}, U" x  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Spelled(c.text));
        const EncodedName encoded = EncodeName(c.text, kPrevious);
        EXPECT_EQ(encoded.bytes, c.bytes);
        EXPECT_TRUE(encoded.text == c.shown) << Spelled(encoded.text);
        EXPECT_TRUE(DecodeName(c.bytes) == c.shown) << Spelled(DecodeName(c.bytes));
        // Encoding what the field shows afterwards changes nothing.
        EXPECT_EQ(EncodeName(encoded.text, kPrevious).bytes, c.bytes);
    }
}

TEST(NameCodec, LetterCodeTableHasExactlyItsSixtyNineRows) {
    int rows = 0;
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const auto letter = LetterOf(static_cast<std::uint8_t>(code));
        const bool hasRow = (code >= 128 && code <= 195) || code == 255;
        ASSERT_EQ(letter.has_value(), hasRow);
        if (letter) {
            ++rows;
            EXPECT_EQ(LetterCodeOf(*letter), code);
        }
    }
    EXPECT_EQ(rows, 69);
    EXPECT_EQ(LetterOf(0x80), U'0');
    EXPECT_EQ(LetterOf(0x89), U'9');
    EXPECT_EQ(LetterOf(0x8A), U'A');
    EXPECT_EQ(LetterOf(0xA3), U'Z');
    EXPECT_EQ(LetterOf(0xA4), U'a');
    EXPECT_EQ(LetterOf(0xBD), U'z');
    EXPECT_EQ(LetterOf(0xFF), U' ');
}

TEST(NameCodec, CharactersWithoutLetterCode) {
    for (const char32_t c :
         {U'#', U'@', U'"', U'\t', U'\0', U'\x7F', U'é', U'Ä', U'日', U'\xFFFD'}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        EXPECT_EQ(LetterCodeOf(c), std::nullopt);
    }
    // Characters that share a low byte with a letter must not alias it.
    EXPECT_EQ(LetterCodeOf(U'A' + 0x100), std::nullopt);
    EXPECT_EQ(LetterCodeOf(U' ' + 0x10000), std::nullopt);
}

TEST(NameCodec, CodeWithoutRowShowsAsNumberSignAndIsKept) {
    const Name stored{0x00, 0x8A, 0xC4, 0xFE};
    const std::u32string shown = DecodeName(stored);
    EXPECT_TRUE(shown == U"#A##") << Spelled(shown);
    EXPECT_EQ(EncodeName(shown, stored).bytes, stored);
}

// A character is a code point, wherever it lies: one past U+FFFF (two UTF-16 units) counts
// once, and so does a value that is no character at all.
TEST(NameCodec, CharacterWithoutLetterCodeKeepsThePreviousByte) {
    struct Case {
        const char* label;
        std::u32string text;
        Name bytes;
    } const cases[] = {
        {"number sign", U"A#B", {0x8A, 0x02, 0x8B, 0xFF}},
        {"accented letter", U"\u00E9t\u00E9", {0x01, 0xB7, 0x03, 0xFF}},
        {"wide characters", U"\u65E5\u672C", {0x01, 0x02, 0xFF, 0xFF}},
        {"past the basic plane", U"\U0001F600A\U0001F600", {0x01, 0x8A, 0x03, 0xFF}},
        {"surrogate and past U+10FFFF", {0xD800, 0x110000, U'Z'}, {0x01, 0x02, 0xA3, 0xFF}},
        {"all four unknown", U"####", kPrevious},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const EncodedName encoded = EncodeName(c.text, kPrevious);
        EXPECT_EQ(encoded.bytes, c.bytes);
        EXPECT_EQ(encoded.text.size(), kNameLength);
        EXPECT_TRUE(encoded.text.substr(0, c.text.size()) == c.text) << Spelled(encoded.text);
    }
}

TEST(NameCodec, OnlyTheFirstFourCharactersAreEncoded) {
    const EncodedName encoded = EncodeName(U"Abcdef", kPrevious);
    EXPECT_EQ(encoded.bytes, (Name{0x8A, 0xA5, 0xA6, 0xA7}));
    EXPECT_TRUE(encoded.text == U"Abcdef");

    const EncodedName wide = EncodeName(U"\U0001F600\u00E9\U0001F600\u00E9Z", kPrevious);
    EXPECT_EQ(wide.bytes, kPrevious);
    EXPECT_EQ(wide.text.size(), 5u);
}

} // namespace
} // namespace codec
