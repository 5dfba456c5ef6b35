/*
 * Decodes and encodes UTF-8 one character at a time. readUtf8 judges the lead byte, then the
 * second byte by the range secondByteOf gives, then the rest, and returns a code point or a fault
 * with the bytes to skip. That length is at least 1, so a loop that advances by it, as
 * firstUtf8Fault does, comes to an end. appendUtf8 goes the other way.
 */
#include "engine/text/utf8.h"

#include <cstdio>

namespace zv {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

Utf8Char fault(std::size_t length, Utf8Fault why) {
    return {REPLACEMENT_CHARACTER, length, why};
}

// The second byte's range narrows for some leads: below it the character
// would be overlong, above it a surrogate or beyond U+10FFFF.
struct SecondByte {
    unsigned char low;
    unsigned char high;
    Utf8Fault below;
    Utf8Fault above;
};

// For example, ED A0 would begin U+D800, the first surrogate, and F4 90 would begin 0x110000.
SecondByte secondByteOf(unsigned char lead) {
    switch (lead) {
    case 0xE0:
        return {0xA0, 0xBF, Utf8Fault::OVERLONG, Utf8Fault::BROKEN};
    case 0xED:
        return {0x80, 0x9F, Utf8Fault::BROKEN, Utf8Fault::SURROGATE};
    case 0xF0:
        return {0x90, 0xBF, Utf8Fault::OVERLONG, Utf8Fault::BROKEN};
    case 0xF4:
        return {0x80, 0x8F, Utf8Fault::BROKEN, Utf8Fault::TOO_LARGE};
    default:
        return {0x80, 0xBF, Utf8Fault::BROKEN, Utf8Fault::BROKEN};
    }
}

} // namespace

Utf8Char readUtf8(std::string_view text) {
    // The text must not be empty: its first byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1, Utf8Fault::NONE};
    if (lead < 0xC0) return fault(1, Utf8Fault::BROKEN);
    // C0 and C1 could only encode values below 0x80, which take one byte.
    if (lead < 0xC2) return fault(1, Utf8Fault::OVERLONG);
    if (lead >= 0xF8) return fault(1, Utf8Fault::BROKEN);
    // F5 would already begin at 5 << 18 = 0x140000.
    if (lead >= 0xF5) return fault(1, Utf8Fault::TOO_LARGE);

    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    char32_t code = lead & (0x7F >> length);
    const SecondByte second = secondByteOf(lead);
    for (std::size_t i = 1; i < length; i++) {
        // A fault ends before the byte that breaks the sequence: that byte
        // may begin the next character.
        if (i >= text.size()) return fault(i, Utf8Fault::BROKEN);
        const auto byte = static_cast<unsigned char>(text[i]);
        // A second byte that is no continuation is left to the general check below, so it counts
        // as broken, not as overlong or too large.
        if (i == 1 && isContinuation(byte)) {
            if (byte < second.low) return fault(1, second.below);
            if (byte > second.high) return fault(1, second.above);
        }
        if (!isContinuation(byte)) return fault(i, Utf8Fault::BROKEN);
        // E2 82 AC: 0x2, then 0x82, then 0x20AC.
        code = code << 6 | (byte & 0x3F);
    }
    return {code, length, Utf8Fault::NONE};
}

void appendUtf8(std::string& out, char32_t code) {
    if (!isCodePoint(code)) code = REPLACEMENT_CHARACTER;
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    char bytes[4];
    std::size_t length;
    if (code < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | code >> 6);
        length = 2;
    } else if (code < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | code >> 12);
        length = 3;
    } else {
        bytes[0] = static_cast<char>(0xF0 | code >> 18);
        length = 4;
    }
    // Each byte takes six bits, highest first. For 0x20AC the shifts are 6 and 0, giving 82 and AC
    // after the lead E2.
    for (std::size_t i = 1; i < length; i++)
        bytes[i] = static_cast<char>(0x80 | (code >> (6 * (length - 1 - i)) & 0x3F));
    out.append(bytes, length);
}

std::string toUtf8(char32_t code) {
    std::string text;
    appendUtf8(text, code);
    return text;
}

std::size_t firstUtf8Fault(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Char read = readUtf8(text.substr(at));
        if (read.fault != Utf8Fault::NONE) return at;
        at += read.length;
    }
    // Without a fault this is the text's size, which callers can compare against.
    return at;
}

const char* describeUtf8Fault(Utf8Fault fault) {
    switch (fault) {
    case Utf8Fault::NONE:
        return "a character";
    case Utf8Fault::BROKEN:
        return "a broken UTF-8 sequence";
    case Utf8Fault::OVERLONG:
        return "an overlong UTF-8 form";
    case Utf8Fault::SURROGATE:
        return "a UTF-16 surrogate";
    case Utf8Fault::TOO_LARGE:
        return "a code point beyond U+10FFFF";
    }
    // Reached only by a value outside the enumerators.
    return "a broken UTF-8 sequence";
}

bool isSafeToShow(char32_t code) {
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    // These are the bidirectional embeddings, overrides and isolates, which can reorder the text
    // displayed around them.
    const bool turning = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return !control && !turning;
}

std::string codePointName(char32_t code) {
    // Room for "U+", eight hex digits and the terminator. Short codes are padded to four digits:
    // "U+0041".
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

} // namespace zv
