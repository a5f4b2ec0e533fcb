#include "codec/namecodec.h"

#include <algorithm>
#include <cstddef>

namespace codec {

namespace {

constexpr std::uint8_t kBlankCode = 0xFF;
constexpr std::string_view kPunctuation = "',.-!?"; // letter codes 190-195 in this order
constexpr std::uint8_t kFirstPunctuationCode = 190;
constexpr char kNoLetter = '#';

// Marks a byte that starts no valid UTF-8 sequence; it counts as one character with no letter.
constexpr char32_t kInvalid = 0xFFFFFFFF;

struct CodePoint {
    char32_t value;
    std::size_t length; // bytes taken from the text, at least 1
};

// Strict UTF-8: overlong forms, surrogates and values past U+10FFFF are invalid, and so is each
// byte that does not start a valid sequence.
CodePoint NextCodePoint(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // Sequence length, payload bits of the lead byte, and the least value that needs that length.
    struct Form {
        unsigned char mask, pattern;
        std::size_t length;
        char32_t smallest;
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& candidate : kForms) {
        if ((lead & candidate.mask) == candidate.pattern) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return {kInvalid, 1};
    }
    const std::size_t length = form->length;
    const char32_t smallest = form->smallest;
    char32_t value = lead & static_cast<unsigned char>(~form->mask);
    if (pos + length > text.size()) {
        return {kInvalid, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return {kInvalid, 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {kInvalid, 1};
    }
    return {value, length};
}

} // namespace

std::optional<char> LetterOf(std::uint8_t code) {
    if (code >= 0x80 && code <= 0x89) {
        return static_cast<char>(code - 80);
    }
    if (code >= 0x8A && code <= 0xA3) {
        return static_cast<char>(code - 73);
    }
    if (code >= 0xA4 && code <= 0xBD) {
        return static_cast<char>(code - 67);
    }
    if (code >= kFirstPunctuationCode && code < kFirstPunctuationCode + kPunctuation.size()) {
        return kPunctuation[code - kFirstPunctuationCode];
    }
    if (code == kBlankCode) {
        return ' ';
    }
    return std::nullopt;
}

std::optional<std::uint8_t> LetterCodeOf(char32_t character) {
    if (character >= U'0' && character <= U'9') {
        return static_cast<std::uint8_t>(character + 80);
    }
    if (character >= U'A' && character <= U'Z') {
        return static_cast<std::uint8_t>(character + 73);
    }
    if (character >= U'a' && character <= U'z') {
        return static_cast<std::uint8_t>(character + 67);
    }
    if (character == U' ') {
        return kBlankCode;
    }
    if (character < 0x80) {
        const auto at = kPunctuation.find(static_cast<char>(character));
        if (at != std::string_view::npos) {
            return static_cast<std::uint8_t>(kFirstPunctuationCode + at);
        }
    }
    return std::nullopt;
}

std::string DecodeName(std::span<const std::uint8_t, kNameLength> bytes) {
    std::string name;
    for (const std::uint8_t code : bytes) {
        name.push_back(LetterOf(code).value_or(kNoLetter));
    }
    return name;
}

EncodedName EncodeName(std::string_view text, std::span<const std::uint8_t, kNameLength> previous) {
    EncodedName encoded{};
    std::copy(previous.begin(), previous.end(), encoded.bytes.begin());

    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size() && characters < kNameLength; ++characters) {
        const CodePoint point = NextCodePoint(text, pos);
        if (auto code = LetterCodeOf(point.value)) {
            encoded.bytes[characters] = *code;
        }
        pos += point.length;
    }
    for (; characters < kNameLength; ++characters) {
        encoded.bytes[characters] = kBlankCode;
    }

    encoded.text = std::string(text);
    encoded.text.append(kNameLength - std::min(kNameLength, CharacterCount(text)), ' ');
    return encoded;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += NextCodePoint(text, pos).length) {
        ++count;
    }
    return count;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; --count) {
        pos += NextCodePoint(text, pos).length;
    }
    return std::string(text.substr(0, pos));
}

} // namespace codec
