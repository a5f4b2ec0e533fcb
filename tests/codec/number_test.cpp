/*
 * Pins down how the codec turns what a user types into stored bytes and back: text to a double, a
 * double to a whole number no larger than a maximum, and that number to and from little-endian
 * bytes. The value 999935 runs through all three tables, so they can be read as one chain: "
 * 999935" is read as 999935, stays below the cap of 16777215, and lies in the file as FF 41 0F.
 * The tests share no state and can run in any order.
 */
#include "codec/number.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace codec {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Blanks, tabs and line breaks are skipped even between digits, so "- 1 2 . 5" reads as -12.5.
// Another character that cannot continue the number ends it: "1,5" gives 1 and "1e5" gives 1, as
// exponents are not read. Without a leading number the result is 0.
TEST(TextToNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        std::string text;
        double value;
    } const cases[] = {
        {"", 0},
        {"abc", 0},
        {"abc12", 0},
        {"-", 0},
        {".", 0},
        {"+", 0},
        {"--5", 0},
        {"+-5", 0},
        {"0", 0},
        {"12", 12},
        {"0042", 42},
        {"+7", 7},
        {"-5", -5},
        {"3.25", 3.25},
        {"-0.5", -0.5},
        {".5", 0.5},
        {"7.", 7},
        {"1.2.3", 1.2},
        {"12abc", 12},
        {"99x9", 99},
        {"1e5", 1},
        {" 4 2 ", 42},
        {"\t1\t2", 12},
        {"- 1 2 . 5", -12.5},
        {"  999935", 999935},
        {"16777215", 16777215},
        {"12\n3", 12},
        {"1,5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(TextToNumber(c.text), c.value);
    }
}

TEST(TextToNumber, HugeNumbersNeitherOverflowNorFail) {
    const std::string forty = "1234567890123456789012345678901234567890";
    // Forty digits are more than a double holds exactly, so the comparison allows a few units in
    // the last place.
    EXPECT_DOUBLE_EQ(TextToNumber(forty), 1.23456789012345678901234567890123456789e39);
    EXPECT_DOUBLE_EQ(TextToNumber("-" + forty + ".75abc"), -1.23456789012345678901234567890e39);

    // 400 nines lie beyond the largest double, about 1.8e308, so the result must be an infinity
    // with the text's sign.
    const std::string nines(400, '9');
    EXPECT_EQ(TextToNumber(nines), kInfinity);
    EXPECT_EQ(TextToNumber("-" + nines), -kInfinity);
    EXPECT_EQ(TextToNumber(nines + ".5"), kInfinity);

    // Length alone does not make a number large.
    EXPECT_EQ(TextToNumber(std::string(400, '0') + "7"), 7);
    EXPECT_EQ(TextToNumber("3." + std::string(400, '0')), 3);
    // The true value, 1e-401, is below the smallest double. Zero or a tiny remainder both pass,
    // but a negative number or NaN does not.
    const double tiny = TextToNumber("0." + std::string(400, '0') + "1");
    EXPECT_GE(tiny, 0);
    EXPECT_LT(tiny, 1e-20);

    // A text without an end marker: a view into a longer buffer is read only up to its size.
    const std::string buffer = "12345";
    EXPECT_EQ(TextToNumber(std::string_view(buffer).substr(0, 2)), 12);
}

// Halves round up, not to the even neighbour: 2.5 becomes 3. Negative values and NaN become 0.
TEST(StoredValue, ClampsRoundsAndCaps) {
    struct Case {
        double value;
        std::uint32_t maximum;
        std::uint32_t stored;
    } const cases[] = {
        {-1, 255, 0},
        {-0.4, 255, 0},
        {-kInfinity, 255, 0},
        {std::nan(""), 255, 0},
        {0, 255, 0},
        {0.4, 255, 0},
        {0.5, 255, 1},
        {1.5, 255, 2},
        {2.5, 255, 3},
        {2.49, 255, 2},
        {254.4, 255, 254},
        {254.5, 255, 255},
        {255, 255, 255},
        {256, 255, 255},
        {kInfinity, 255, 255},
        {65535, 65535, 65535},
        {70000, 65535, 65535},
        {999935, 16777215, 999935},
        {1e300, 16777215, 16777215},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " max " + std::to_string(c.maximum));
        EXPECT_EQ(StoredValue(c.value, c.maximum), c.stored);
    }
}

TEST(Number, LittleEndianBothDirections) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint32_t value;
    } const cases[] = {
        {{0x00}, 0},
        {{0x63}, 99},
        {{0xFF}, 255},
        {{0x2C, 0x01}, 300},
        {{0xE7, 0x03}, 999},
        {{0xFF, 0xFF}, 65535},
        {{0x01, 0x00, 0x00}, 1},
        {{0xD2, 0x04, 0x00}, 1234},
        {{0x00, 0x00, 0x01}, 65536},
        {{0xFF, 0x41, 0x0F}, 999935},
        {{0xFF, 0xFF, 0xFF}, 16777215},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ReadLittleEndian(c.bytes), c.value);
        // The 0xAA filling exposes a byte the writer skips: 1 in three bytes must come out as 01
        // 00 00.
        std::vector<std::uint8_t> written(c.bytes.size(), 0xAA);
        WriteLittleEndian(written, c.value);
        EXPECT_EQ(written, c.bytes);
    }
}

// Plain truncation would turn 256 into 0 in one byte; the largest value that fits is expected
// instead.
TEST(Number, WriteLittleEndianCapsAtTheWidth) {
    std::vector<std::uint8_t> one(1), two(2), three(3);
    WriteLittleEndian(one, 256);
    WriteLittleEndian(two, 70000);
    WriteLittleEndian(three, 0x01000000);
    EXPECT_EQ(one, std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(two, (std::vector<std::uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(three, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF}));
}

} // namespace
} // namespace codec
