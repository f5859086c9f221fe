/*
 * Walks the text one character at a time. A byte below 0x80 is judged by its value, anything
 * higher by decoding a UTF-8 sequence, and each piece is then copied or escaped whole.
 */
#include "PrintableText.h"

#include <cstddef>
#include <cstdint>

namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
}

// Length of the well-formed UTF-8 sequence at the start of `text` and its
// code point; 0 when the first byte does not start one.
std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint) {
    // Reads text[0] unchecked, so the text must not be empty; the caller's loop condition ensures
    // it.
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Refuses overlong forms, surrogates and values past U+10FFFF, which the lead byte alone lets
    // through: E0 80 80 decodes to 0, below the minimum of 0x800.
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

} // namespace

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<std::uint8_t>(text[0]);
        std::size_t length = 1;
        bool control = byte < 0x20 || byte == 0x7F;
        if (byte >= 0x80) {
            char32_t codePoint = 0;
            length = Utf8Sequence(text, codePoint);
            // U+009B arrives as the bytes C2 9B, decodes to 0x9B and comes out as \xc2\x9b.
            control = length == 0 || (codePoint >= 0x80 && codePoint <= 0x9F);
            // A malformed sequence gives up one byte only, so the loop still advances and decoding
            // resumes at the very next byte.
            length = length == 0 ? 1 : length;
        }
        if (control) {
            AppendEscaped(out, text.substr(0, length));
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return out;
}
