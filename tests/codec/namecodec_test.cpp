#include "codec/namecodec.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace codec {
namespace {

using Name = std::array<std::uint8_t, kNameLength>;

// Bytes no table row produces, so a test sees whether a position was kept or overwritten.
constexpr Name kPrevious{0x01, 0x02, 0x03, 0x04};

TEST(NameCodec, ExampleNamesBothDirections) {
    struct Case {
        std::string text;
        Name bytes;
        std::string shown; // the name field afterwards, and what the bytes decode to
    } const cases[] = {
        {"Ab1?", {0x8A, 0xA5, 0x81, 0xC3}, "Ab1?"}, {"Bo", {0x8B, 0xB2, 0xFF, 0xFF}, "Bo  "},
        {"AB", {0x8A, 0x8B, 0xFF, 0xFF}, "AB  "},   {"", {0xFF, 0xFF, 0xFF, 0xFF}, "    "},
        {"O'K.", {0x98, 0xBE, 0x94, 0xC0}, "O'K."}, {"Zz9-", {0xA3, 0xBD, 0x89, 0xC1}, "Zz9-"},
        {"0a,!", {0x80, 0xA4, 0xBF, 0xC2}, "0a,!"}, {" x ", {0xFF, 0xBB, 0xFF, 0xFF}, " x  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const EncodedName encoded = EncodeName(c.text, kPrevious);
        EXPECT_EQ(encoded.bytes, c.bytes);
        EXPECT_EQ(encoded.text, c.shown);
        EXPECT_EQ(DecodeName(c.bytes), c.shown);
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
            EXPECT_EQ(LetterCodeOf(static_cast<unsigned char>(*letter)), code);
        }
    }
    EXPECT_EQ(rows, 69);
    EXPECT_EQ(LetterOf(0x80), '0');
    EXPECT_EQ(LetterOf(0x89), '9');
    EXPECT_EQ(LetterOf(0x8A), 'A');
    EXPECT_EQ(LetterOf(0xA3), 'Z');
    EXPECT_EQ(LetterOf(0xA4), 'a');
    EXPECT_EQ(LetterOf(0xBD), 'z');
    EXPECT_EQ(LetterOf(0xFF), ' ');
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
    const std::string shown = DecodeName(stored);
    EXPECT_EQ(shown, "#A##");
    EXPECT_EQ(EncodeName(shown, stored).bytes, stored);
}

TEST(NameCodec, CharacterWithoutLetterCodeKeepsThePreviousByte) {
    struct Case {
        const char* label;
        std::string text;
        Name bytes;
        std::size_t shownCharacters;
    } const cases[] = {
        {"number sign", "A#B", {0x8A, 0x02, 0x8B, 0xFF}, 4},
        {"accented letter", "\xC3\xA9t\xC3\xA9", {0x01, 0xB7, 0x03, 0xFF}, 4},
        {"wide characters", "\xE6\x97\xA5\xE6\x9C\xAC", {0x01, 0x02, 0xFF, 0xFF}, 4},
        {"stray byte",
         "A\xFF"
         "B",
         {0x8A, 0x02, 0x8B, 0xFF},
         4},
        {"cut sequence", "AB\xC3", {0x8A, 0x8B, 0x03, 0xFF}, 4},
        {"overlong slash", "\xC0\xAF", {0x01, 0x02, 0xFF, 0xFF}, 4},
        {"surrogate", "\xED\xA0\x80Z", {0x01, 0x02, 0x03, 0xA3}, 4},
        {"all four unknown", "####", kPrevious, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const EncodedName encoded = EncodeName(c.text, kPrevious);
        EXPECT_EQ(encoded.bytes, c.bytes);
        EXPECT_EQ(CharacterCount(encoded.text), c.shownCharacters);
        EXPECT_EQ(encoded.text.substr(0, c.text.size()), c.text);
    }
}

TEST(NameCodec, OnlyTheFirstFourCharactersAreEncoded) {
    const EncodedName encoded = EncodeName("Abcdef", kPrevious);
    EXPECT_EQ(encoded.bytes, (Name{0x8A, 0xA5, 0xA6, 0xA7}));
    EXPECT_EQ(encoded.text, "Abcdef");

    const EncodedName wide = EncodeName("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9Z", kPrevious);
    EXPECT_EQ(wide.bytes, kPrevious);
}

TEST(NameCodec, CharacterCountAndFirstCharacters) {
    struct Case {
        std::string text;
        std::size_t count;
        std::string firstTwo;
    } const cases[] = {
        {"", 0, ""},
        {"a", 1, "a"},
        {"abcde", 5, "ab"},
        {"h\xC3\xA9llo", 5, "h\xC3\xA9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9Ex", 4, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"\xF0\x9F\x98\x80!", 2, "\xF0\x9F\x98\x80!"},
        {"\xFF\xFE", 2, "\xFF\xFE"},
        {"\xC3", 1, "\xC3"},
        {"\xE6\x97", 2, "\xE6\x97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(CharacterCount(c.text), c.count);
        EXPECT_EQ(FirstCharacters(c.text, 2), c.firstTwo);
        EXPECT_EQ(FirstCharacters(c.text, 100), c.text);
        EXPECT_EQ(FirstCharacters(c.text, 0), "");
    }
}

} // namespace
} // namespace codec
