#pragma once

// Numbers between field texts and little-endian bytes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace codec {

// The decimal number at the start of a text: optional sign, digits, optional point and
// fraction, blanks ignored; 0 when the text starts with no number. Never overflows: a number
// too large for a double comes back as infinity, which every limit check treats as too large.
double TextToNumber(std::string_view text);

// The whole number 0..maximum a value is stored as: negative (and NaN) becomes 0, a fraction
// the nearest whole number (halves away from zero), anything above maximum the maximum.
std::uint32_t StoredValue(double value, std::uint32_t maximum);

// The number a field's text is stored as in `width` bytes, for a field that shows the stored
// value plus `bias`: StoredValue of TextToNumber less the bias, capped at what the bytes hold.
std::uint32_t StoredNumber(std::string_view text, std::size_t width, std::uint32_t bias = 0);

// The largest value `width` bytes hold (255, 65535, 16777215).
std::uint32_t WidthMaximum(std::size_t width);

std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> bytes);
// Writes value, capped at what bytes.size() bytes hold.
void WriteLittleEndian(std::span<std::uint8_t> bytes, std::uint32_t value);

// Decimal text without sign or leading zeros.
std::string NumberText(std::uint32_t value);

} // namespace codec
