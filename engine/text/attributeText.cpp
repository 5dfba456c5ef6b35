#include "engine/text/attributeText.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/text/readInt.h"

namespace zv {

namespace {

// Escapes in upper case, as percent-encoding is usually written; colours
// in lower case, as on the web.
constexpr char ESCAPE_DIGITS[] = "0123456789ABCDEF";
constexpr char RGB_DIGITS[] = "0123456789abcdef";

// Which bytes escape writes as "%XX".
constexpr std::array<bool, 256> escapedBytes() {
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 256; c++)
        escaped[c] = c <= ' ' || c >= 0x7f || c == ',' || c == ':' || c == '%';
    return escaped;
}
constexpr std::array<bool, 256> ESCAPED = escapedBytes();

bool needsEscape(char c) {
    return ESCAPED[static_cast<unsigned char>(c)];
}

// The value of a hex digit, or -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendKey(std::string& out, std::string_view key) {
    out += key;
    out += ':';
}

// "key:number," with one growth of out, not four.
template <typename T> void appendNumberItem(std::string& out, std::string_view key, T number) {
    // Room for the longest float ("-1.1754944e-38") and any int.
    char digits[32];
    const char* digits_end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const std::size_t size = out.size();
    out.resize(size + key.size() + static_cast<std::size_t>(digits_end - digits) + 2);
    char* at = std::copy(key.begin(), key.end(), out.data() + size);
    *at++ = ':';
    at = std::copy(static_cast<const char*>(digits), digits_end, at);
    *at = ',';
}

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (!needsEscape(c)) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += ESCAPE_DIGITS[byte >> 4];
        out += ESCAPE_DIGITS[byte & 0xf];
    }
}

} // namespace

bool selectsGroup(std::string_view attr, std::string_view word, bool modified) {
    if (attr.empty()) return modified;
    return attr == "ALL" || attr.find(word) != std::string_view::npos;
}

void appendItem(std::string& out, std::string_view key, std::string_view value) {
    appendKey(out, key);
    out += value;
    out += ',';
}

void appendText(std::string& out, std::string_view key, std::string_view text) {
    appendKey(out, key);
    appendEscaped(out, text);
    out += ',';
}

void appendInt(std::string& out, std::string_view key, int number) {
    appendNumberItem(out, key, number);
}

void appendFloat(std::string& out, std::string_view key, float number) {
    appendNumberItem(out, key, number);
}

void appendNumber(std::string& out, float number) {
    char digits[32];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void appendBool(std::string& out, std::string_view key, bool value) {
    appendItem(out, key, value ? "true" : "false");
}

void appendColor(std::string& out, std::string_view key, Color color) {
    if (color >= BLACK && color <= WHITE)
        appendItem(out, key, colorToString(color));
    else
        appendInt(out, key, static_cast<int>(color));
}

std::string escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    appendEscaped(escaped, text);
    return escaped;
}

std::string unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int upper = hexValue(text[i + 1]);
            const int lower = hexValue(text[i + 2]);
            if (upper >= 0 && lower >= 0) {
                plain += static_cast<char>(upper * 16 + lower);
                i += 2;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

std::string rgbText(unsigned char r, unsigned char g, unsigned char b) {
    std::string text = "#";
    for (unsigned char byte : {r, g, b}) {
        text += RGB_DIGITS[byte >> 4];
        text += RGB_DIGITS[byte & 0xf];
    }
    return text;
}

bool readRgb(std::string_view text, unsigned char& r, unsigned char& g, unsigned char& b) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned char bytes[3];
    for (int i = 0; i < 3; i++) {
        const int upper = hexValue(text[1 + 2 * i]);
        const int lower = hexValue(text[2 + 2 * i]);
        if (upper < 0 || lower < 0) return false;
        bytes[i] = static_cast<unsigned char>(upper * 16 + lower);
    }
    r = bytes[0];
    g = bytes[1];
    b = bytes[2];
    return true;
}

Color readColor(std::string_view text) {
    for (int i = BLACK; i <= WHITE; i++)
        if (text == colorToString(static_cast<Color>(i))) return static_cast<Color>(i);
    return static_cast<Color>(readInt(std::string(text)));
}

std::string loggable(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            line += "\\x00";
        else
            line += c;
    }
    return line;
}

std::string ignoredTextWarning(std::string_view reader, std::string_view key,
                               std::string_view value, std::size_t number_size) {
    std::string warning(reader);
    warning += ": Warning! ";
    warning += key;
    warning += " '" + loggable(value) + "': ignored '" + loggable(value.substr(number_size)) +
               "' after the number";
    return warning;
}

} // namespace zv
