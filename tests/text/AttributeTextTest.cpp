// The value forms of attribute text: the escape, exact floats, colours, and
// the typed reader with its warnings.

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "support/LogCapture.h"

namespace {

using zv::test::LogCapture;

// Each row is checked in both directions. The rows escape the percent sign, colon, comma, blank,
// control characters and non-ASCII bytes as a percent sign and two upper-case hex digits;
// brackets, hyphens and underscores stay as they are.
TEST(AttributeText, EscapesOnlyWhatTheGrammarWouldEat) {
    struct Case {
        // A std::string rather than a char pointer, so that a row can hold a NUL byte: the
        // explicit length 4 keeps the one in "nul\0".
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"Saucer", "Saucer"},
        {"zv-step", "zv-step"},
        {"event_name[3]", "event_name[3]"},
        {"Score: 10", "Score%3A%2010"},
        {"Lives, left", "Lives%2C%20left"},
        {"100%", "100%25"},
        {"a\tb\nc\r", "a%09b%0Ac%0D"},
        {std::string("nul\0", 4), "nul%00"},
        {"\x7f", "%7F"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"Bob,altitude:4,solidness:2", "Bob%2Caltitude%3A4%2Csolidness%3A2"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zv::escape(c.text), c.escaped);
        EXPECT_EQ(zv::unescape(c.escaped), c.text);
    }
    // Every byte value comes back.
    std::string all_bytes;
    for (int c = 0; c < 256; c++)
        all_bytes += static_cast<char>(c);
    EXPECT_EQ(zv::unescape(zv::escape(all_bytes)), all_bytes);
}

// A percent sign that starts no valid pair stays as text and decoding goes on behind it: in
// "%zz%41" the first is kept and the second becomes 'A', 0x41. Hex digits count in either case.
TEST(AttributeText, UnescapeKeepsAPercentWithoutTwoHexDigits) {
    EXPECT_EQ(zv::unescape("100%"), "100%");
    EXPECT_EQ(zv::unescape("%4"), "%4");
    EXPECT_EQ(zv::unescape("%zz%41"), "%zzA");
    EXPECT_EQ(zv::unescape("%c3%A9"), "\xc3\xa9");
}

TEST(AttributeText, FloatsAreWrittenShortestAndReadBackExactly) {
    struct Case {
        float number;
        const char* written;
    };
    // Plain values as they always were; the rest in full.
    const Case cases[] = {
        {2, "2"},      {0.5f, "0.5"},           {-3.5f, "-3.5"},        {0.25f, "0.25"},
        {0.6f, "0.6"}, {100000.5f, "100000.5"}, {12345678, "12345678"}, {0.1234567f, "0.1234567"},
        {-0.0f, "-0"}, {1e6f, "1e+06"},
    };
    for (const Case& c : cases) {
        std::string out;
        zv::appendNumber(out, c.number);
        EXPECT_EQ(out, c.written);
    }

    // Sixteenths take a quicker way to the same text: every one of them,
    // and the numbers just beyond, against the library's shortest form.
    for (int sixteenths = -70000; sixteenths <= 70000; sixteenths++) {
        // Covers -4375 to 4375. Dividing by 16 only changes the exponent, so each number is exact.
        const float number = sixteenths / 16.0f;
        char expected[32];
        // to_chars() writes no terminating NUL, so the end pointer is needed to build the expected
        // string.
        const char* end = std::to_chars(expected, expected + sizeof expected, number).ptr;
        std::string out;
        zv::appendNumber(out, number);
        // ASSERT stops at the first mismatch, where EXPECT could report up to 140001 of them.
        ASSERT_EQ(out, std::string(static_cast<const char*>(expected), end)) << number;
    }

    // The extremes of the range, denormals and fractions without an exact binary form. 16777217 is
    // 2^24 + 1, which a float rounds to 16777216, so that is the value that makes the trip.
    const float samples[] = {FLT_MIN, FLT_MAX, -FLT_MAX,    FLT_TRUE_MIN, 1.0f / 3,
                             0.1f,    1e-40f,  16777217.0f, 3.4028e38f,   -7.125e-20f};
    // Stays open over the whole loop, to show at the end that no sample caused a warning.
    LogCapture log;
    for (float number : samples) {
        std::string text;
        zv::appendFloat(text, "f", number);
        const zv::KeyValueList items(text);
        float read = 0;
        ASSERT_TRUE(zv::ItemReader(items, "Test").number("f", read)) << text;
        // Compares the bits, which is stricter than ==: that would take -0 and 0 for the same.
        EXPECT_EQ(std::memcmp(&read, &number, sizeof read), 0) << text;
    }
    EXPECT_TRUE(log.messages().empty());
}

// A colour with a name is written by it and others by their number, as 8 for CUSTOM and 42 for a
// value cast from an int. Reading takes both forms, and a name it doesn't know gives BLACK.
TEST(AttributeText, ColoursAreNamesNumbersOrRgb) {
    std::string out;
    zv::appendColor(out, "c", zv::RED);
    zv::appendColor(out, "d", zv::CUSTOM);
    zv::appendColor(out, "e", static_cast<zv::Color>(42));
    EXPECT_EQ(out, "c:Red,d:8,e:42,");
    EXPECT_EQ(zv::readColor("Red"), zv::RED);
    EXPECT_EQ(zv::readColor("8"), zv::CUSTOM);
    EXPECT_EQ(zv::readColor("Unknowncolor"), zv::BLACK);

    // 200, 100 and 50 are c8, 64 and 32 in hex. Writing gives lower case, while reading below
    // takes upper case too.
    EXPECT_EQ(zv::rgbText(200, 100, 50), "#c86432");
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(zv::readRgb("#C86432", r, g, b));
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 50);
    // One digit short, one digit too many, no leading hash, and a last character that is no hex
    // digit.
    for (const char* bad : {"#c8643", "#c864321", "c86432", "#c8643g"})
        EXPECT_FALSE(zv::readRgb(bad, r, g, b)) << bad;
}

// What each typed read takes, and the one warning it writes when it takes
// a value only in part or not at all.
TEST(ItemReader, ReadsNumbersAsAtoiAndAtofDidAndWarnsAboutTheRest) {
    struct Case {
        std::string value;
        bool int_taken;
        int int_read;
        bool float_taken;
        float float_read;
        const char* warning; // the int's; nullptr: none
    };
    // 2147483647 is the largest int; as a float it rounds up to 2147483648. -2147483649 is one
    // below the smallest int, so only the float read takes it. In "3\0003" the octal escape ends
    // after three digits, which leaves the bytes '3', NUL, '3'; the warning shows the NUL as \x00.
    const Case cases[] = {
        {"12", true, 12, true, 12, nullptr},
        {"+4", true, 4, true, 4, nullptr},
        {"-3", true, -3, true, -3, nullptr},
        {"2147483647", true, 2147483647, true, 2147483648.0f, nullptr},
        {"3abc", true, 3, true, 3, "Test: Warning! k '3abc': ignored 'abc' after the number"},
        {"abc", true, 0, true, 0, "Test: Warning! k 'abc': ignored 'abc' after the number"},
        {std::string("3\0003", 3), true, 3, true, 3,
         "Test: Warning! k '3\\x003': ignored '\\x003' after the number"},
        {"99999999999999", false, 0, true, 99999999999999.0f,
         "Test: Warning! k '99999999999999' is out of range. Ignored."},
        {"-2147483649", false, 0, true, -2147483649.0f,
         "Test: Warning! k '-2147483649' is out of range. Ignored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = "k:" + c.value + ",";
        const zv::KeyValueList items(text);
        const zv::ItemReader in(items, "Test");
        // A fresh log for each row, so the messages compared below are this row's alone.
        LogCapture log;
        int number = 0;
        EXPECT_EQ(in.integer("k", number), c.int_taken);
        EXPECT_EQ(number, c.int_read);
        // Checked before the float read, so that only the int's warning can be in the log.
        EXPECT_EQ(log.messages(),
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        float read = 0;
        EXPECT_EQ(in.number("k", read), c.float_taken);
        EXPECT_EQ(read, c.float_read);
    }

    // 1e39 is above the largest float, about 3.4e38, and -1e400 is beyond a double as well; both
    // are refused just like a written nan or inf.
    const char* not_finite[] = {"nan", "inf", "-inf", "1e39", "-1e400"};
    for (const char* value : not_finite) {
        const std::string text = std::string("k:") + value + ",";
        const zv::KeyValueList items(text);
        LogCapture log;
        // Starts at 5, to show that a refused value leaves the variable alone.
        float read = 5;
        EXPECT_FALSE(zv::ItemReader(items, "Test").number("k", read)) << value;
        EXPECT_EQ(read, 5);
        EXPECT_TRUE(log.contains(std::string("Test: Warning! k '") + value +
                                 "' is not a finite number. Ignored."));
    }
    // Below float's range: zero, as atof narrowed gave.
    const zv::KeyValueList tiny("k:1e-50,");
    // Starts at 5 again, so the 0 expected below must come from the reader.
    float read = 5;
    EXPECT_TRUE(zv::ItemReader(tiny, "Test").number("k", read));
    EXPECT_EQ(read, 0);
}

// Both t and n are there with nothing after the colon. Text takes that as an empty string, while
// integer and flag refuse it and number keeps its 7. A key that is missing, x, is refused for text
// too. The value of s comes back unescaped.
TEST(ItemReader, TextIsPresentEvenWhenEmptyAndOtherValuesAreNot) {
    const zv::KeyValueList items("t:,n:,s:Score%3A%2010,");
    const zv::ItemReader in(items, "Test");
    std::string text = "unchanged";
    EXPECT_TRUE(in.text("t", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(in.text("s", text));
    EXPECT_EQ(text, "Score: 10");
    EXPECT_FALSE(in.text("x", text));
    int number = 7;
    EXPECT_FALSE(in.integer("n", number));
    bool flag = true;
    EXPECT_FALSE(in.flag("n", flag));
    EXPECT_EQ(number, 7);
}

} // namespace
