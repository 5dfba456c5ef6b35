#pragma once
/// \file
/// UTF-8 text one code point at a time: the engine's strings, frames, view
/// strings and sprite rows are UTF-8. Reading never fails: a byte sequence
/// that is not UTF-8 reads as U+FFFD, one for each maximal part of it that
/// could have begun a character (the practice Unicode recommends), and says
/// what was wrong, so a strict reader can refuse it and a drawing shows it.

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

/// What stands in for bytes that are not UTF-8: '�'.
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
/// The largest code point.
constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

/// Why bytes are not UTF-8.
enum class Utf8Fault {
    NONE,      ///< a well-formed character
    BROKEN,    ///< a continuation byte without its lead, or a sequence cut short
    OVERLONG,  ///< a character written with more bytes than it needs
    SURROGATE, ///< U+D800 to U+DFFF, which UTF-8 never holds
    TOO_LARGE, ///< beyond U+10FFFF
};

/// One read character: its code point (U+FFFD for a fault), how many bytes
/// it took (at least 1), and what was wrong with them.
struct Utf8Char {
    char32_t code;
    std::size_t length;
    Utf8Fault fault;
};

/// Whether a value is a character UTF-8 can hold: at most U+10FFFF, and no
/// UTF-16 surrogate.
constexpr bool isCodePoint(char32_t code) {
    return code <= MAX_CODE_POINT && !(code >= 0xD800 && code <= 0xDFFF);
}

/// Reads the character at the start of text, which must not be empty.
Utf8Char readUtf8(std::string_view text);

/// Calls visit(code) for each character of text in order, faults as U+FFFD.
template <typename Visit> void forEachCodePoint(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const Utf8Char read = readUtf8(text);
        visit(read.code);
        text.remove_prefix(read.length);
    }
}

/// Appends code's UTF-8 bytes; a surrogate or a value beyond U+10FFFF as U+FFFD.
void appendUtf8(std::string& out, char32_t code);
/// The UTF-8 text of one code point.
std::string toUtf8(char32_t code);

/// Where text first stops being UTF-8, in bytes, or text.size() if it never does.
std::size_t firstUtf8Fault(std::string_view text);

/// The fault in words for a message: "a broken UTF-8 sequence", "an overlong
/// UTF-8 form", "a UTF-16 surrogate", "a code point beyond U+10FFFF".
const char* describeUtf8Fault(Utf8Fault fault);

/// Whether a character may be shown as it is in text meant for a person (a
/// log line, a message on a terminal): not a control character (C0, DEL or
/// C1: some terminals take U+009B for an escape), nor one of the marks that
/// turn text right to left, which could make a line read otherwise than it
/// was written. Text shows the others escaped.
bool isSafeToShow(char32_t code);

/// A code point as Unicode writes it: "U+00E9", "U+1F600".
std::string codePointName(char32_t code);

} // namespace zv
