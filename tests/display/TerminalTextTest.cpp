// What a terminal is written: UTF-8 where the locale says so, and otherwise
// ASCII that looks like the characters.

#include <gtest/gtest.h>

#include "engine/display/detail/TerminalText.h"
#include "engine/text/utf8.h"
#include "support/EnvironmentVariable.h"

namespace zv {
namespace {

// Each code point maps to exactly one ASCII character, so a replaced character still yields one
// byte. Light and heavy lines share a look-alike, accented letters lose their accent, and
// characters without a likeness, such as U'漢', an emoji or the control code 0x0001, become '?'.
TEST(TerminalText, LookAlikesKeepAGameReadable) {
    const struct {
        char32_t code;
        char ascii;
    } cases[] = {
        {U'A', 'A'},  {U'~', '~'},  {U'─', '-'},  {U'━', '-'}, {U'═', '='},   {U'│', '|'},
        {U'║', '|'},  {U'┌', '+'},  {U'╬', '+'},  {U'╭', '+'}, {U'┄', '-'},   {U'╴', '-'},
        {U'╱', '/'},  {U'╳', 'X'},  {U'█', '#'},  {U'▓', '#'}, {U'▒', ':'},   {U'░', '.'},
        {U'▀', '"'},  {U'▌', '['},  {U'▐', ']'},  {U'é', 'e'}, {U'À', 'A'},   {U'ß', 's'},
        {U'Ø', 'O'},  {U'ž', 'z'},  {U'ſ', 's'},  {U'×', 'x'}, {U'«', '<'},   {U'¿', '?'},
        {U'—', '-'},  {U'“', '"'},  {U'’', '\''}, {U'…', '.'}, {U'→', '>'},   {U'↑', '^'},
        {U'♠', 'S'},  {U'♥', 'H'},  {U'♦', 'D'},  {U'♣', 'C'}, {U'☺', '@'},   {U'Ａ', 'A'},
        {U'～', '~'}, {U'漢', '?'}, {U'😀', '?'},  {0x7F, '?'}, {0x0001, '?'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asciiLookAlike(c.code), c.ascii) << codePointName(c.code);
}

// The first of LC_ALL, LC_CTYPE and LANG that is set and not empty decides alone. With LC_CTYPE at
// C.UTF-8 and LANG at C the answer is true, as LANG is not reached.
TEST(TerminalText, TheLocaleSaysWhetherTheTerminalSpeaksUtf8) {
    const struct {
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, "en_US.UTF-8", true},
        {nullptr, nullptr, "de_DE.utf8", true},
        {nullptr, nullptr, "sr_RS.UTF-8@latin", true},
        {nullptr, nullptr, "en_US.ISO-8859-1", false},
        {nullptr, "C.UTF-8", "C", true},
        {"C", "C.UTF-8", "en_US.UTF-8", false}, // LC_ALL overrides the others
        {"", "", "en_US.UTF-8", true},          // empty ones do not count
    };
    const test::EnvironmentVariable lc_all("LC_ALL", nullptr);
    const test::EnvironmentVariable lc_ctype("LC_CTYPE", nullptr);
    const test::EnvironmentVariable lang("LANG", nullptr);
    for (const auto& c : cases) {
        // All three are set for every row because the rows share these variables. If the last row
        // left LC_ALL at the "C" of the row before, the answer would be false instead of true.
        lc_all.set(c.lc_all);
        lc_ctype.set(c.lc_ctype);
        lang.set(c.lang);
        // A null pointer must not be streamed as a C string, so the message shows "-" for it.
        EXPECT_EQ(localeUsesUtf8(), c.utf8)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

} // namespace
} // namespace zv
