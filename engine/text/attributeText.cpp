/*
 * Writes values into "key:value," lists and turns single values back. The append functions add to
 * the end of the caller's string, so a list grows by successive calls. Numbers are formatted in a
 * stack buffer and go on through appendPlainItem, while free text passes through appendEscaped.
 * The readers take a value already separated from its list. Between calls nothing is kept but the
 * colour names in readColor.
 */
#include "engine/text/attributeText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/LogManager.h"
#include "engine/text/detail/readInt.h"

namespace zv {

namespace {

// Escapes in upper case, as percent-encoding is usually written; colours
// in lower case, as on the web.
constexpr char ESCAPE_DIGITS[] = "0123456789ABCDEF";
constexpr char RGB_DIGITS[] = "0123456789abcdef";

// Which bytes escape writes as "%XX".
constexpr std::array<bool, 256> escapedBytes() {
    std::array<bool, 256> escaped{};
    // The counter is an int because an unsigned char could never reach 256 and end the loop.
    for (int c = 0; c < 256; c++)
        escaped[c] = c <= ' ' || c >= 0x7f || c == ',' || c == ':' || c == '%';
    return escaped;
}
constexpr std::array<bool, 256> ESCAPED = escapedBytes();

bool needsEscape(char c) {
    // Where char is signed, a byte such as 0xE9 is negative; the cast keeps it a valid index.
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

void appendEscaped(std::string& out, std::string_view text) {
    // Runs of bytes that need no escape go in one append each.
    for (auto at = text.begin(); at != text.end();) {
        const auto escaped = std::find_if(at, text.end(), needsEscape);
        out.append(at, escaped);
        // Stepping past escaped below is allowed only when a byte was found there.
        if (escaped == text.end()) return;
        // Unsigned, so that the shift gives 0 to 15: 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(*escaped);
        const char code[] = {'%', ESCAPE_DIGITS[byte >> 4], ESCAPE_DIGITS[byte & 0xf]};
        out.append(code, sizeof code);
        at = escaped + 1;
    }
}

// Appends "key:value," with one growth of out.
void appendPlainItem(std::string& out, std::string_view key, std::string_view value) {
    const std::size_t size = out.size();
    // The 2 is for the colon and the comma. Neither key nor value may point into out, since the
    // resize can move its buffer before they are copied.
    out.resize(size + key.size() + value.size() + 2);
    char* at = std::copy(key.begin(), key.end(), out.data() + size);
    *at++ = ':';
    at = std::copy(value.begin(), value.end(), at);
    *at = ',';
}

// Room for the longest float ("-1.1754944e-38") and any int.
constexpr std::size_t NUMBER_SIZE = 32;

// The shortest text that reads back to number. Sixteenths below 4096, the
// most common values (1, -0.5, 12.25), take a quicker way to the same text:
// their exact decimals are their shortest, since floats there lie closer
// together than any decimal with one digit less could.
const char* writeNumber(char* digits, float number) {
    constexpr float LIMIT = 4096;
    const float sixteenths = number * 16;
    // The range test stands before the cast, because converting a float beyond int's range is
    // undefined; NaN fails it too and goes to to_chars. Negative zero is kept out as the int would
    // lose its sign.
    const bool quick = number > -LIMIT && number < LIMIT &&
                       sixteenths == static_cast<float>(static_cast<int>(sixteenths)) &&
                       !(number == 0 && std::signbit(number));
    if (!quick) return std::to_chars(digits, digits + NUMBER_SIZE, number).ptr;
    const int whole_sixteenths = static_cast<int>(sixteenths);
    char* end = digits;
    // The sign is written apart from the whole part, which is 0 for -0.5 and would show none. For
    // -12.25 the count is -196: '-', then 196 / 16 = 12, then 4 * 625 = 2500 for the decimals.
    if (whole_sixteenths < 0) *end++ = '-';
    const int magnitude = std::abs(whole_sixteenths);
    end = std::to_chars(end, digits + NUMBER_SIZE, magnitude / 16).ptr;
    // A sixteenth is 0.0625: four decimals, trailing zeros dropped.
    int decimals = magnitude % 16 * 625;
    if (decimals == 0) return end;
    *end++ = '.';
    // 2500 gives '2', then '5', and stops at remainder 0. A single sixteenth, 625, starts with '0'
    // and ends as ".0625".
    for (int place = 1000; decimals != 0; place /= 10) {
        *end++ = static_cast<char>('0' + decimals / place);
        decimals %= place;
    }
    return end;
}

const char* writeNumber(char* digits, int number) {
    return std::to_chars(digits, digits + NUMBER_SIZE, number).ptr;
}

// "key:number," written as appendPlainItem writes it.
template <typename T> void appendNumberItem(std::string& out, std::string_view key, T number) {
    char digits[NUMBER_SIZE];
    const char* digits_end = writeNumber(digits, number);
    appendPlainItem(out, key,
                    std::string_view(digits, static_cast<std::size_t>(digits_end - digits)));
}

} // namespace

bool selectsGroup(std::string_view attr, std::string_view word, bool modified) {
    if (attr.empty()) return modified;
    // The comma in the word matters: "POSITION,SIZE" selects "POSITION," but not "SIZE,".
    return attr == "ALL" || attr.find(word) != std::string_view::npos;
}

bool takeGroup(std::string_view attr, std::string_view word, bool& modified) {
    // A group that is not selected keeps its flag, so a later call with the empty attr still
    // writes it.
    if (!selectsGroup(attr, word, modified)) return false;
    modified = false;
    return true;
}

void appendItem(std::string& out, std::string_view key, std::string_view value) {
    appendPlainItem(out, key, value);
}

void appendText(std::string& out, std::string_view key, std::string_view text) {
    // The key goes out unescaped, so it must hold no colon, comma or white space.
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
    char digits[NUMBER_SIZE];
    // Both ends of the range need the same type for append's iterator overload, and writeNumber
    // returns a const pointer.
    out.append(static_cast<const char*>(digits), writeNumber(digits, number));
}

void appendBool(std::string& out, std::string_view key, bool value) {
    appendItem(out, key, value ? "true" : "false");
}

void appendColor(std::string& out, std::string_view key, Color color) {
    // Only colours in this range reach colorToString; the others are written as numbers, which
    // readColor hands to readInt.
    if (color >= BLACK && color <= WHITE)
        appendItem(out, key, colorToString(color));
    else
        appendInt(out, key, static_cast<int>(color));
}

std::string escape(std::string_view text) {
    std::string escaped;
    // The size is a lower bound: each escaped byte takes three.
    escaped.reserve(text.size());
    appendEscaped(escaped, text);
    return escaped;
}

std::string unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i++) {
        // Both digits must lie inside the text, so "%4" at the end is copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int upper = hexValue(text[i + 1]);
            const int lower = hexValue(text[i + 2]);
            if (upper >= 0 && lower >= 0) {
                // "%2C" gives 2 * 16 + 12 = 44, the comma. Decoded bytes are not looked at again:
                // "%2541" becomes "%41", not "A".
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
        // The pairs start at 1, 3 and 5, after the '#'.
        const int upper = hexValue(text[1 + 2 * i]);
        const int lower = hexValue(text[2 + 2 * i]);
        if (upper < 0 || lower < 0) return false;
        bytes[i] = static_cast<unsigned char>(upper * 16 + lower);
    }
    // The outputs are set only once all three pairs have been read, so a false return leaves them
    // untouched.
    r = bytes[0];
    g = bytes[1];
    b = bytes[2];
    return true;
}

Color readColor(std::string_view text) {
    // The names are made once: a mirror reads a colour with every shape.
    static const std::array<std::string, WHITE + 1> NAMES = [] {
        std::array<std::string, WHITE + 1> names;
        for (int i = BLACK; i <= WHITE; i++)
            names[static_cast<std::size_t>(i)] = colorToString(static_cast<Color>(i));
        return names;
    }();
    // The match is exact, case included: "red" is not "Red" and falls through to readInt, which
    // finds no digit and gives 0.
    for (int i = BLACK; i <= WHITE; i++)
        if (text == NAMES[static_cast<std::size_t>(i)]) return static_cast<Color>(i);
    return static_cast<Color>(readInt(std::string(text)));
}

std::string ignoredTextWarning(std::string_view reader, std::string_view key,
                               std::string_view value, std::size_t number_size) {
    std::string warning(reader);
    warning += ": Warning! ";
    warning += key;
    // number_size is the length of the number at the front of value and must not exceed value's
    // size, or substr throws. For "16font_scale" and 2, the ignored part is "font_scale".
    warning += " '" + logExcerpt(value) + "': ignored '" + logExcerpt(value.substr(number_size)) +
               "' after the number";
    return warning;
}

} // namespace zv
