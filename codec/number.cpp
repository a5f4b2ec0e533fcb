/*
 * Turns typed text into whole numbers that fit a field, and moves such numbers to and from
 * little-endian bytes. StoredNumber joins the steps: TextToNumber parses into a double, the bias
 * is subtracted, and StoredValue rounds and limits the result to WidthMaximum. Staying in double
 * until that last step lets oversized or negative input end at a limit instead of wrapping.
 */
#include "codec/number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace codec {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Beyond this many integer digits the value is past the largest double anyway.
constexpr std::size_t kMaxIntegerDigits = std::numeric_limits<double>::max_exponent10 + 1;
// Fraction digits past this many cannot change a stored value, which is a whole number, and
// the bound keeps from_chars clear of underflow.
constexpr std::size_t kMaxFractionDigits = 24;

} // namespace

double TextToNumber(std::string_view text) {
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
    };

    skipBlanks();
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Gather the digits without blanks and without leading zeros, so from_chars sees a plain,
    // bounded number whatever was typed.
    std::string integer;
    std::string fraction;
    bool anyDigit = false;
    bool tooLarge = false;
    // Blanks between digits are skipped too, so 1 000 reads as 1000.
    for (skipBlanks(); pos < text.size() && (IsDigit(text[pos]) || IsBlank(text[pos])); ++pos) {
        if (IsBlank(text[pos])) {
            continue;
        }
        anyDigit = true;
        // A leading zero counts as a digit seen but takes no room, so 000 is a valid 0.
        if (integer.empty() && text[pos] == '0') {
            continue;
        }
        if (integer.size() < kMaxIntegerDigits) {
            integer.push_back(text[pos]);
        } else {
            tooLarge = true;
        }
    }
    if (pos < text.size() && text[pos] == '.') {
        for (++pos; pos < text.size() && (IsDigit(text[pos]) || IsBlank(text[pos])); ++pos) {
            if (IsBlank(text[pos])) {
                continue;
            }
            anyDigit = true;
            if (fraction.size() < kMaxFractionDigits) {
                fraction.push_back(text[pos]);
            }
        }
    }
    if (!anyDigit) {
        return 0.0;
    }

    double value = std::numeric_limits<double>::infinity();
    if (!tooLarge) {
        // The added zeros put digits on both sides of the point: .5 becomes 0.50 and 7 becomes
        // 7.0.
        std::string number = (integer.empty() ? "0" : integer) + "." + fraction + "0";
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        (void)end;
        if (error != std::errc{}) {
            value = std::numeric_limits<double>::infinity();
        }
    }
    return negative ? -value : value;
}

std::uint32_t StoredValue(double value, std::uint32_t maximum) {
    if (std::isnan(value) || value <= 0.0) {
        return 0;
    }
    const double whole = std::round(value); // halves away from zero
    // This test precedes the cast because converting an out-of-range double is undefined. With
    // maximum 255, infinity and 254.5 both give 255.
    if (whole >= static_cast<double>(maximum)) {
        return maximum;
    }
    return static_cast<std::uint32_t>(whole);
}

std::uint32_t StoredNumber(std::string_view text, std::size_t width, std::uint32_t bias) {
    // With bias 1, the text 0 becomes -1 and is stored as 0.
    return StoredValue(TextToNumber(text) - bias, WidthMaximum(width));
}

std::uint32_t WidthMaximum(std::size_t width) {
    // Shifting a 32-bit value by 32 or more is undefined, so these widths are answered here.
    if (width >= sizeof(std::uint32_t)) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return (std::uint32_t{1} << (8 * width)) - 1;
}

std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    // Starts at the most significant byte: 34 12 gives 0x12, then 0x1234. Testing before
    // decrementing ends the unsigned index at 0, and an empty span gives 0.
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

void WriteLittleEndian(std::span<std::uint8_t> bytes, std::uint32_t value) {
    // Without the cap, 256 written to one byte would become 0 instead of 255.
    if (value > WidthMaximum(bytes.size())) {
        value = WidthMaximum(bytes.size());
    }
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

std::string NumberText(std::uint32_t value) {
    return std::to_string(value);
}

} // namespace codec
