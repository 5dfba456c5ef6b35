/*
 * Checks match on a table of texts and keys, then what it remembers between calls, then the trace
 * it logs. The first argument is the text to split and the second the key to look up; an absent
 * key and a key without a value both give an empty string. The items of the last text stay behind
 * as shared state, so an empty first argument looks in them again, and the order of calls matters
 * in the tests on this. The trace tests hold a LogCapture over the call and search what it caught.
 * The last test pins the text toString gives for numbers and booleans.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/text/match.h"
#include "engine/text/toString.h"
#include "support/LogCapture.h"

namespace {

using zv::match;
using zv::test::LogCapture;

TEST(Match, ParsesKeyValueLists) {
    struct Case {
        std::string str;
        std::string find;
        std::string expected;
    };
    const Case cases[] = {
        {"a:1,b:2", "a", "1"},
        {"a:1,b:2", "b", "2"},
        {" a : 1 , b:", "a", "1"},
        {" a : 1 , b:", "b", ""},
        {"a:1:9", "a", "1"},
        {"::a:1", "a", "1"},
        {"a::1", "a", "1"},
        {"a:1,:,b:2", "a", "1"},
        {"a:1,::,b:2", "b", ""}, // an element of colons ends the parse
        {"frame_time:33", "frame_time", "33"},
        {"a b:c d", "ab", "cd"},
        {"\ta\n:\v1\f,\r", "a", "1"}, // all six white-space characters go
        {",,a:1,,", "a", "1"},
        {"a:1,a:2", "a", "1"},
        {"a", "a", ""},
        {"b:1", "a", ""},
        {"a:b:c", "a", "b"},
        {"A:1", "a", ""},
        {"ab:1", "a", ""},
        {"a:1", "ab", ""},
        {"a:1", " a", ""},                  // find keeps its blank
        {std::string("k\0:v", 4), "k", ""}, // NUL is an ordinary byte
        {std::string("k\0:v", 4), std::string("k\0", 2), "v"},
        {"\xff\xfe:\x80,x:1", "x", "1"},
        // UTF-8 keys and values come back byte for byte; a no-break space
        // (U+00A0) is no white space.
        {"title:Café─漢,", "title", "Café─漢"},
        {"état:prêt", "état", "prêt"},
        {"a:\xc2\xa0"
         "b",
         "a",
         "\xc2\xa0"
         "b"},
        {"a:\xff\xfe\xed\xa0\x80", "a", "\xff\xfe\xed\xa0\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("match(\"" + c.str + "\", \"" + c.find + "\")");
        EXPECT_EQ(match(c.str, c.find), c.expected);
    }
}

TEST(Match, EmptyStringLooksInThePreviousTable) {
    EXPECT_EQ(match("frame_time:33", "frame_time"), "33");
    // No text is split here, so the 33 can only come from the table left by the call above. The
    // miss on x that follows must not clear it either.
    EXPECT_EQ(match("", "frame_time"), "33");
    EXPECT_EQ(match("", "x"), "");
    EXPECT_EQ(match("", "frame_time"), "33");
}

TEST(Match, BlankStringReplacesTheTableWithNoItems) {
    // Leaves an item in the table, so that the empty results below show it was replaced. Blanks
    // count as a text to split, unlike the empty string.
    match("a:1", "");
    EXPECT_EQ(match(" \t ", "a"), "");
    EXPECT_EQ(match("", "a"), "");
}

TEST(Match, TracesAtLevels25And28) {
    LogCapture log(30);
    match(",,a:1,,", "a");
    const char* lines[] = {
        "match(\",,a:1,,\", \"a\")",
        "\titem number 0",
        "\tkey a",
        "\tval 1",
        "match(): parsed.",
        "\t0  a : 1",
        "match(): Looking for match 'a' among 1 items.",
        "match(): found a",
    };
    for (const char* line : lines)
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST(Match, TraceLevelsAreHonoured) {
    struct Case {
        int log_level;
        bool level_25_shown;
        bool level_28_shown;
    };
    // A line shows when the log level is at least its own: 24 hides both, 25 lets the lookup line
    // through, 28 adds the found line.
    const Case cases[] = {{24, false, false}, {25, true, false}, {28, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log_level);
        LogCapture log(c.log_level);
        match("a:1", "a");
        EXPECT_EQ(log.contains("match(): Looking for match 'a' among 1 items."), c.level_25_shown);
        EXPECT_EQ(log.contains("match(): found a"), c.level_28_shown);
    }
}

TEST(ToString, WritesValuesLikeADefaultStream) {
    EXPECT_EQ(zv::toString(-12), "-12");
    EXPECT_EQ(zv::toString(0), "0");
    EXPECT_EQ(zv::toString(-3), "-3");
    EXPECT_EQ(zv::toString(0.5f), "0.5");
    EXPECT_EQ(zv::toString(2.0f), "2");
    // Six significant digits are kept, so 1234567 below rounds to 1.23457e+06.
    EXPECT_EQ(zv::toString(1.0f / 3), "0.333333");
    EXPECT_EQ(zv::toString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(zv::toString(true), "true");
    EXPECT_EQ(zv::toString(false), "false");
}

} // namespace
