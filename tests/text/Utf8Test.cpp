// UTF-8 read a character at a time, faults and all, and the cells each
// character takes, checked against the C library's own table.

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/cellWidth.h"
#include "engine/text/utf8.h"

namespace zv {
namespace {

TEST(Utf8, ReadsEachCharacterAndNamesWhatIsWrong) {
    struct Case {
        const char* name;
        std::string bytes;
        char32_t code;
        // Bytes the read takes, on a fault too, so that a reader can go on behind them. A sequence
        // cut short takes the bytes that were good so far, 2 for e2 94, while e0 80 af takes 1
        // because 80 cannot follow e0.
        std::size_t length;
        Utf8Fault fault;
    };
    const Case cases[] = {
        {"ASCII", "A", U'A', 1, Utf8Fault::NONE},
        {"NUL", std::string(1, '\0'), 0, 1, Utf8Fault::NONE},
        {"two bytes", "é", U'é', 2, Utf8Fault::NONE},
        {"three bytes", "─", U'─', 3, Utf8Fault::NONE},
        {"four bytes", "😀", U'😀', 4, Utf8Fault::NONE},
        {"last code point", "\xf4\x8f\xbf\xbf", 0x10FFFF, 4, Utf8Fault::NONE},
        {"first of three bytes", "\xe0\xa0\x80", 0x800, 3, Utf8Fault::NONE},
        {"last before the surrogates", "\xed\x9f\xbf", 0xD7FF, 3, Utf8Fault::NONE},
        {"a character, then more", "ab", U'a', 1, Utf8Fault::NONE},
        {"continuation alone", "\x80", REPLACEMENT_CHARACTER, 1, Utf8Fault::BROKEN},
        {"cut short at the end", "\xe2\x94", REPLACEMENT_CHARACTER, 2, Utf8Fault::BROKEN},
        // The byte that breaks a sequence may begin the next character.
        {"cut short by ASCII",
         "\xe2\x94"
         "A",
         REPLACEMENT_CHARACTER, 2, Utf8Fault::BROKEN},
        {"lead then lead", "\xc3\xc3\xa9", REPLACEMENT_CHARACTER, 1, Utf8Fault::BROKEN},
        {"never a lead", "\xff", REPLACEMENT_CHARACTER, 1, Utf8Fault::BROKEN},
        {"overlong slash, two bytes", "\xc0\xaf", REPLACEMENT_CHARACTER, 1, Utf8Fault::OVERLONG},
        {"overlong, two bytes", "\xc1\xbf", REPLACEMENT_CHARACTER, 1, Utf8Fault::OVERLONG},
        {"overlong, three bytes", "\xe0\x80\xaf", REPLACEMENT_CHARACTER, 1, Utf8Fault::OVERLONG},
        {"overlong, four bytes", "\xf0\x8f\xbf\xbf", REPLACEMENT_CHARACTER, 1, Utf8Fault::OVERLONG},
        {"first surrogate", "\xed\xa0\x80", REPLACEMENT_CHARACTER, 1, Utf8Fault::SURROGATE},
        {"last surrogate", "\xed\xbf\xbf", REPLACEMENT_CHARACTER, 1, Utf8Fault::SURROGATE},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", REPLACEMENT_CHARACTER, 1, Utf8Fault::TOO_LARGE},
        {"lead of nothing valid", "\xf5\x80\x80\x80", REPLACEMENT_CHARACTER, 1,
         Utf8Fault::TOO_LARGE},
    };
    for (const Case& c : cases) {
        const Utf8Char read = readUtf8(c.bytes);
        EXPECT_EQ(read.code, c.code) << c.name;
        EXPECT_EQ(read.length, c.length) << c.name;
        EXPECT_EQ(read.fault, c.fault) << c.name;
    }
}

TEST(Utf8, EveryCodePointGoesThereAndBack) {
    for (char32_t code = 0; code <= MAX_CODE_POINT; code++) {
        const std::string bytes = toUtf8(code);
        const Utf8Char read = readUtf8(bytes);
        // Surrogates have no UTF-8 form. toUtf8 writes U+FFFD for them, the bytes ef bf bd, so
        // they cannot come back as themselves and skip the checks below.
        if (code >= 0xD800 && code <= 0xDFFF) {
            ASSERT_EQ(bytes, "\xef\xbf\xbd") << codePointName(code);
            continue;
        }
        // ASSERT ends the test at the first mismatch; with over a million code points, EXPECT
        // could flood the output.
        ASSERT_EQ(read.code, code) << codePointName(code);
        ASSERT_EQ(read.length, bytes.size()) << codePointName(code);
    }
    // One past the last code point is replaced in the same way.
    EXPECT_EQ(toUtf8(0x110000), "\xef\xbf\xbd");
}

TEST(Utf8, TextReadsAsItsCharactersWithOneReplacementPerFault) {
    std::vector<char32_t> codes;
    // The literal is split before the b because a hex escape takes in all hex digits that follow
    // it. The text holds a, a whole e2 94 80, a cut e2 94, b, a stray ff and c3 a9: six
    // characters, of which the two faults give one replacement each.
    forEachCodePoint("a\xe2\x94\x80\xe2\x94"
                     "b\xff\xc3\xa9",
                     [&codes](char32_t code) { codes.push_back(code); });
    const std::vector<char32_t> expected = {
        U'a', U'─', REPLACEMENT_CHARACTER, U'b', REPLACEMENT_CHARACTER, U'é'};
    EXPECT_EQ(codes, expected);
    // Text without a fault gives its own size, which is 0 for the empty text. Otherwise the result
    // is the offset where the bad sequence starts, 2 behind ab.
    EXPECT_EQ(firstUtf8Fault("Café─"), std::string("Café─").size());
    EXPECT_EQ(firstUtf8Fault("ab\xe2\x94"), 2u);
    EXPECT_EQ(firstUtf8Fault(""), 0u);
}

TEST(Utf8, NamesCodePointsAsUnicodeWritesThem) {
    // Padded with zeros to four hex digits, and longer only where the number needs it, as 1F600
    // does.
    EXPECT_EQ(codePointName(U'é'), "U+00E9");
    EXPECT_EQ(codePointName(U'─'), "U+2500");
    EXPECT_EQ(codePointName(U'😀'), "U+1F600");
}

TEST(CellWidth, WideCharactersTakeTwoCellsAndMarksNone) {
    // Of the characters given by number, the combining acute 0301, the zero width space 200B and
    // the Hangul vowel filler 1160 take no cell. The soft hyphen 00AD, the control character 0001
    // and the unassigned 0378 take one.
    const struct {
        char32_t code;
        int cells;
    } cases[] = {
        {U'A', 1},   {U'é', 1},   {U'─', 1},   {U'█', 1},   {U'Ω', 1},   {U'☺', 1},
        {U'漢', 2},  {U'가', 2},  {U'😀', 2},   {U'☕', 2},   {U'Ａ', 2},  {0x3400, 2},
        {0x0301, 0}, {0x200B, 0}, {0x1160, 0}, {0x00AD, 1}, {0x0001, 1}, {0x0378, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellWidth(c.code), c.cells) << codePointName(c.code);
    // Four letters, a blank and the line take 6 cells, the wide character 2 and the e 1.
    EXPECT_EQ(cellsOf("Café ─漢e\xcc\x81"), 9); // the combining acute takes no cell
    // Both bad bytes count as a replacement character of one cell, behind the a.
    EXPECT_EQ(cellsOf("a\xff\xfe"), 3);
}

// The window and the terminal agree: every printable code point takes the
// cells the C library gives it in a UTF-8 locale, the table terminals use.
TEST(CellWidth, AgreesWithTheCLibrary) {
    // A null locale only asks for the current one. The answer is copied because a later setlocale
    // may overwrite the string it points to.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string restore = previous ? previous : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    std::vector<std::string> differences;
    for (char32_t code = ' '; code <= MAX_CODE_POINT; code++) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const int expected = wcwidth(static_cast<wchar_t>(code));
        // wcwidth gives -1 for what it does not hold printable, which leaves no width to compare.
        if (expected >= 0 && expected != cellWidth(code))
            differences.push_back(codePointName(code));
    }
    // The locale belongs to the whole process, so it is put back before the check and later tests
    // run under the old one.
    std::setlocale(LC_CTYPE, restore.c_str());
    // The message is built only when the check fails, so front is never called on an empty list.
    EXPECT_TRUE(differences.empty())
        << differences.size() << " differ, first " << differences.front();
}

} // namespace
} // namespace zv
