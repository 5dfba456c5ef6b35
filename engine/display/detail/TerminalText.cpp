/*
 * Answers two separate questions about terminal text: whether the environment's locale names
 * UTF-8, and which single ASCII character can stand in for a code point. The second tries
 * printable ASCII, then the box-drawing look-alikes, then a binary search in a sorted table of
 * ranges, and falls back to '?'. The two share no mutable state and neither calls the other.
 */
#include "engine/display/detail/TerminalText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "engine/display/detail/BoxDrawing.h"

namespace zv {

namespace {

// Code points from first to last look like one ASCII character each: the
// one text holds, or, when text is longer, its character at the code
// point's place. In order of code point.
struct LookAlikes {
    char32_t first;
    char32_t last;
    const char* text;
};

// The binary search needs the ranges ascending and without overlap. A text of more than one
// character must have one for every code point of its range, or the lookup reads past its end.
constexpr LookAlikes LOOK_ALIKES[] = {
    {0x00A0, 0x00BF, " !cL*Y|S\"ca<--R-o+23'uP.,1o>423?"},
    // Latin letters without their accents.
    {0x00C0, 0x017F,
     "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypyAaAaAaCcCcCcCcDdDdEeEeEeEe"
     "EeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUu"
     "WwYyYZzZzZzs"},
    {0x2010, 0x2015, "-"},
    {0x2018, 0x201B, "'"},
    {0x201C, 0x201F, "\""},
    {0x2022, 0x2022, "*"},
    {0x2026, 0x2026, "."},
    {0x2032, 0x2033, "'\""},
    {0x2039, 0x203A, "<>"},
    {0x2190, 0x2195, "<^>v-|"},
    {0x2212, 0x2212, "-"},
    {0x2219, 0x2219, "."},
    {0x221A, 0x221A, "v"},
    {0x221E, 0x221E, "8"},
    {0x2248, 0x2248, "~"},
    {0x2260, 0x2260, "#"},
    {0x2264, 0x2265, "<>"},
    {0x25A0, 0x25A1, "#o"},
    {0x25B2, 0x25B2, "^"},
    {0x25BA, 0x25BA, ">"},
    {0x25BC, 0x25BC, "v"},
    {0x25C4, 0x25C4, "<"},
    {0x25CB, 0x25CB, "o"},
    {0x25CF, 0x25CF, "*"},
    {0x2605, 0x2606, "*"},
    {0x263A, 0x263B, "@"},
    // The card suits by their initials: spade, heart, diamond, club.
    {0x2660, 0x2667, "SHDCSHDC"},
    {0xFF01, 0xFF5E,
     "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz"
     "{|}~"},
};

// Compares only what lies between the dot and any '@' modifier: "de_DE.UTF-8@euro" gives "UTF-8".
// The match is exact, so a spelling outside these four counts as not UTF-8.
bool namesUtf8(const char* locale) {
    const char* dot = std::strchr(locale, '.');
    if (!dot) return false;
    std::string_view charset(dot + 1);
    charset = charset.substr(0, charset.find('@'));
    return charset == "UTF-8" || charset == "utf8" || charset == "UTF8" || charset == "utf-8";
}

} // namespace

bool localeUsesUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* locale = std::getenv(name);
        // The first non-empty variable settles it, even against a later one: LC_ALL=C with
        // LANG=en_US.UTF-8 gives false.
        if (locale && *locale) return namesUtf8(locale);
    }
    return false;
}

char asciiLookAlike(char32_t code) {
    if (code >= ' ' && code <= '~') return static_cast<char>(code);
    if (const char box = boxDrawingLookAlike(code)) return box;
    // Finds the first range that starts after the code, so the one before it is the only
    // candidate. For 0x2192 that is 0x2190 to 0x2195, and offset 2 in its text gives '>'.
    const auto found =
        std::upper_bound(std::begin(LOOK_ALIKES), std::end(LOOK_ALIKES), code,
                         [](char32_t c, const LookAlikes& range) { return c < range.first; });
    // Codes below the first range have no predecessor, and std::prev would step off the table.
    if (found == std::begin(LOOK_ALIKES)) return '?';
    const LookAlikes& range = *std::prev(found);
    if (code > range.last) return '?';
    return range.text[1] == '\0' ? range.text[0] : range.text[code - range.first];
}

} // namespace zv
