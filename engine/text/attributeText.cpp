#include "engine/text/attributeText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/text/readInt.h"

namespace zv {

namespace {

// The white space match removes before it splits.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether the raw key, once match has dropped its white space, equals key.
bool sameKey(std::string_view raw, std::string_view key) {
    std::size_t k = 0;
    for (char c : raw) {
        if (isWhiteSpace(c)) continue;
        if (k == key.size() || c != key[k]) return false;
        k++;
    }
    return k == key.size();
}

constexpr std::string_view SEPARATORS = ": \t\n\v\f\r";

} // namespace

bool selectsGroup(const std::string& attr, const char* word, bool modified) {
    if (attr.empty()) return modified;
    return attr == "ALL" || attr.find(word) != std::string::npos;
}

void appendItem(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += ':';
    out += value;
    out += ',';
}

bool readFloat(const std::string& text, float& number) {
    // strtof, unlike atof narrowed, has no undefined overflow: too large
    // reads as infinity, which is refused with nan and inf themselves.
    const float read = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(read)) return false;
    number = read;
    return true;
}

bool readBool(const std::string& text) {
    return text == "true";
}

Color readColor(const std::string& text) {
    for (int i = BLACK; i <= WHITE; i++)
        if (text == colorToString(static_cast<Color>(i))) return static_cast<Color>(i);
    return static_cast<Color>(readInt(text));
}

bool findRawValue(std::string_view text, std::string_view key, std::string_view& value) {
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        const std::string_view element = text.substr(begin, comma - begin);
        begin = comma + 1;
        // As in match: an element of white space is skipped, one of colons
        // (and white space) ends the list, leading colons are skipped.
        const std::size_t key_begin = element.find_first_not_of(SEPARATORS);
        if (key_begin == std::string_view::npos) {
            if (element.find(':') != std::string_view::npos) return false;
            continue;
        }
        const std::size_t key_end = std::min(element.find(':', key_begin), element.size());
        if (!sameKey(element.substr(key_begin, key_end - key_begin), key)) continue;
        const std::size_t value_begin =
            std::min(element.find_first_not_of(SEPARATORS, key_end), element.size());
        const std::size_t value_end = std::min(element.find(':', value_begin), element.size());
        value = element.substr(value_begin, value_end - value_begin);
        return true;
    }
    return false;
}

} // namespace zv
