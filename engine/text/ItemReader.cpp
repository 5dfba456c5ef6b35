/*
 * Converts values from a key-value list to text, numbers and flags. A reader returns true and
 * writes the caller's variable only when it accepts a value, so a default stored there beforehand
 * survives a missing or refused one. Numbers and flags are looked up through value(), which treats
 * an empty value as missing, while text() accepts it. Doubtful numbers are reported in the log.
 */
#include "engine/text/ItemReader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/LogManager.h"
#include "engine/text/attributeText.h"

namespace zv {

namespace {

// Where the digits start: atoi and atof take a leading '+', from_chars not.
const char* afterPlus(std::string_view text) {
    // Only a plus before something other than a sign is skipped: "+5" reads as 5, but "+-5" stays
    // whole and is no number, rather than becoming -5.
    const bool plus = text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-';
    return text.data() + (plus ? 1 : 0);
}

} // namespace

bool ItemReader::value(std::string_view key, std::string_view& found) const {
    return items.find(key, found) && !found.empty();
}

bool ItemReader::text(std::string_view key, std::string& value) const {
    std::string_view found;
    if (!items.find(key, found)) return false;
    // Most text holds no escape: no decoding pass for it.
    value = found.find('%') == std::string_view::npos ? std::string(found) : unescape(found);
    return true;
}

bool ItemReader::integer(std::string_view key, int& number) const {
    std::string_view text;
    if (!value(key, text)) return false;
    const char* end = text.data() + text.size();
    long long read = 0;
    auto [stop, error] = std::from_chars(afterPlus(text), end, read);
    // The wider type lets 3000000000 parse, so the int limits are tested here before the cast.
    if (error == std::errc::result_out_of_range || read < INT_MIN || read > INT_MAX) {
        warn(std::string(reader) + ": Warning! " + std::string(key) + " '" + logExcerpt(text) +
             "' is out of range. Ignored.");
        return false;
    }
    // Like atoi, text that is no number reads as 0.
    if (error == std::errc::invalid_argument) stop = text.data();
    // For "12ab", stop is at offset 2: 12 is kept and "ab" reported.
    if (stop != end) warnIgnored(key, text, static_cast<std::size_t>(stop - text.data()));
    number = static_cast<int>(read);
    return true;
}

bool ItemReader::number(std::string_view key, float& number) const {
    std::string_view text;
    if (!value(key, text)) return false;
    const char* begin = afterPlus(text);
    const char* end = text.data() + text.size();
    float read = 0;
    auto [stop, error] = std::from_chars(begin, end, read);
    // The C library's answer beyond float's range: infinity above it, zero
    // or a denormal below it.
    if (error == std::errc::result_out_of_range)
        read = std::strtof(std::string(begin, stop).c_str(), nullptr);
    if (error == std::errc::invalid_argument) stop = text.data();
    // Also refuses "inf" and "nan", which from_chars accepts as floats.
    if (!std::isfinite(read)) {
        warn(std::string(reader) + ": Warning! " + std::string(key) + " '" + logExcerpt(text) +
             "' is not a finite number. Ignored.");
        return false;
    }
    if (stop != end) warnIgnored(key, text, static_cast<std::size_t>(stop - text.data()));
    number = read;
    return true;
}

bool ItemReader::flag(std::string_view key, bool& value) const {
    std::string_view text;
    if (!this->value(key, text)) return false;
    // Any other non-empty word, even "True", gives false without a warning.
    value = text == "true";
    return true;
}

void ItemReader::warn(const std::string& warning) const {
    LogManager::getInstance().writeLog("%s", warning.c_str());
}

void ItemReader::warnIgnored(std::string_view key, std::string_view value, std::size_t used) const {
    warn(ignoredTextWarning(reader, key, value, used));
}

} // namespace zv
