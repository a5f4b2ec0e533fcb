#include "codec/namecodec.h"

#include <algorithm>
#include <cstddef>

namespace codec {

namespace {

constexpr std::uint8_t kBlankCode = 0xFF;
constexpr std::string_view kPunctuation = "',.-!?"; // letter codes 190-195 in this order
constexpr std::uint8_t kFirstPunctuationCode = 190;
constexpr char32_t kNoLetter = U'#';

} // namespace

std::optional<char32_t> LetterOf(std::uint8_t code) {
    if (code >= 0x80 && code <= 0x89) {
        return static_cast<char32_t>(code - 80);
    }
    if (code >= 0x8A && code <= 0xA3) {
        return static_cast<char32_t>(code - 73);
    }
    if (code >= 0xA4 && code <= 0xBD) {
        return static_cast<char32_t>(code - 67);
    }
    if (code >= kFirstPunctuationCode && code < kFirstPunctuationCode + kPunctuation.size()) {
        return static_cast<char32_t>(kPunctuation[code - kFirstPunctuationCode]);
    }
    if (code == kBlankCode) {
        return U' ';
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
