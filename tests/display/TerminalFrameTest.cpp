// The terminal frame differ: for a change between two frames, the exact
// bytes it writes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/detail/TerminalFrame.h"

namespace zv {
namespace {

const sf::Color WHITE_RGB = sf::Color::White;
const sf::Color RED_RGB = sf::Color::Red;
const sf::Color GREEN_RGB = sf::Color::Green;
const sf::Color BLUE_RGB = sf::Color::Blue;

// The sequence that selects a 24-bit foreground colour (38;2;red;green;blue). Expected strings
// hold it only where the pen has to change.
const std::string WHITE_PEN = "\x1b[38;2;255;255;255m";

// The arguments of one put() call. Column and row count from 0, while the cursor moves in the
// expected bytes are row;column from 1: {2, 1} is reached with "\x1b[2;3H".
struct Put {
    int column;
    int row;
    char32_t code;
    sf::Color color;
};

// Rows of the tables fill this in order and may leave out the members with defaults at the end, so
// a new member belongs after them.
struct FrameChange {
    const char* name;
    std::vector<Put> before; // the frame shown
    std::vector<Put> after;  // the frame drawn next
    std::string expected;    // what turns the one into the other
    ColorDepth depth = ColorDepth::TRUE_COLOR;
    int left = 0;
    int top = 0;
    bool utf8 = true;
};

// On a 4 x 2 grid over black.
std::string renderChange(const FrameChange& change) {
    TerminalFrame frame;
    frame.setColorDepth(change.depth);
    frame.setUtf8(change.utf8);
    frame.resize(4, 2, sf::Color::Black);
    frame.setOrigin(change.left, change.top);
    std::string out;
    for (const Put& put : change.before)
        frame.put(put.column, put.row, put.code, put.color);
    // The first render brings the frame to the "before" picture. Its bytes, which include the
    // clearing of the screen, are thrown away so that only the difference is returned.
    frame.render(out);
    out.clear();
    // Each frame starts blank after a render, so "after" has to list the whole picture, not just
    // the changes: a cell left out is erased.
    for (const Put& put : change.after)
        frame.put(put.column, put.row, put.code, put.color);
    frame.render(out);
    return out;
}

TEST(TerminalFrame, WritesOnlyWhatChangedWithShortMoves) {
    const std::vector<Put> abcd = {{0, 0, 'A', WHITE_RGB},
                                   {1, 0, 'B', WHITE_RGB},
                                   {2, 0, 'C', WHITE_RGB},
                                   {3, 0, 'D', WHITE_RGB}};
    // The cursor takes the cheapest way over unchanged cells. Between X and Y, rewriting "BC" in
    // the current colour costs two bytes against four for "\x1b[2C"; in another colour it would
    // also need pen changes, so the gap is skipped. The pen lasts from one frame to the next,
    // which is why X after a white D names no colour, and a blank needs none. The centred grid
    // adds its origin: column 10 + 0 + 1 and row 5 + 0 + 1 give "\x1b[6;11H".
    const FrameChange changes[] = {
        {"unchanged frame", abcd, abcd, ""},
        {"empty frames", {}, {}, ""},
        {"first cell", {}, {{0, 0, 'A', WHITE_RGB}}, "\x1b[H" + WHITE_PEN + "A"},
        {"cell inside", {}, {{2, 1, 'B', WHITE_RGB}}, "\x1b[2;3H" + WHITE_PEN + "B"},
        {"neighbours in one run",
         {},
         {{0, 0, 'A', WHITE_RGB}, {1, 0, 'B', WHITE_RGB}},
         "\x1b[H" + WHITE_PEN + "AB"},
        {"short gap rewritten",
         abcd,
         {{0, 0, 'X', WHITE_RGB},
          {1, 0, 'B', WHITE_RGB},
          {2, 0, 'C', WHITE_RGB},
          {3, 0, 'Y', WHITE_RGB}},
         "\x1b[HXBCY"},
        {"gap in another colour skipped",
         {{0, 0, 'A', WHITE_RGB},
          {1, 0, 'B', RED_RGB},
          {2, 0, 'C', RED_RGB},
          {3, 0, 'D', WHITE_RGB}},
         {{0, 0, 'X', WHITE_RGB},
          {1, 0, 'B', RED_RGB},
          {2, 0, 'C', RED_RGB},
          {3, 0, 'Y', WHITE_RGB}},
         "\x1b[HX\x1b[2CY"},
        {"one cell skipped",
         {{1, 1, 'B', RED_RGB}},
         {{0, 1, 'A', WHITE_RGB}, {1, 1, 'B', RED_RGB}, {2, 1, 'C', WHITE_RGB}},
         "\x1b[2;1H" + WHITE_PEN + "A\x1b[CC"},
        {"cleared cell is a blank without colour", {{1, 0, 'A', RED_RGB}}, {}, "\x1b[1;2H "},
        {"colour change alone",
         {{0, 0, 'A', RED_RGB}},
         {{0, 0, 'A', GREEN_RGB}},
         "\x1b[H\x1b[38;2;0;255;0mA"},
        {"pen kept across rows",
         {},
         {{3, 0, 'A', WHITE_RGB}, {0, 1, 'B', WHITE_RGB}},
         "\x1b[1;4H" + WHITE_PEN + "A\x1b[2;1HB"},
        {"control characters are blanks",
         {},
         {{0, 0, '\x1b', WHITE_RGB}, {1, 0, '\n', RED_RGB}},
         ""},
        {"256 colours",
         {},
         {{0, 0, 'A', RED_RGB}},
         "\x1b[H\x1b[38;5;196mA",
         ColorDepth::COLORS_256},
        {"16 colours, bright",
         {},
         {{0, 0, 'A', RED_RGB}},
         "\x1b[H\x1b[91mA",
         ColorDepth::COLORS_16},
        {"16 colours, normal",
         {},
         {{0, 0, 'A', BLUE_RGB}},
         "\x1b[H\x1b[34mA",
         ColorDepth::COLORS_16},
        {"centred grid",
         {},
         {{0, 0, 'A', WHITE_RGB}},
         "\x1b[6;11H" + WHITE_PEN + "A",
         ColorDepth::TRUE_COLOR,
         10,
         5},
    };
    for (const FrameChange& change : changes)
        EXPECT_EQ(renderChange(change), change.expected) << change.name;
}

TEST(TerminalFrame, WritesUtf8OrLookAlikesAndKeepsWideCharactersWhole) {
    // The wide character at column 0 of the second row also fills column 1, so the A comes at
    // column 2 and follows it without a cursor move.
    const std::vector<Put> mixed = {
        {0, 0, U'é', WHITE_RGB}, {1, 0, U'─', WHITE_RGB},  {2, 0, U'█', WHITE_RGB},
        {3, 0, U'┼', WHITE_RGB}, {0, 1, U'漢', WHITE_RGB}, {2, 1, U'A', WHITE_RGB},
    };
    FrameChange ascii{"ASCII look-alikes, a wide one with a blank",
                      {},
                      mixed,
                      "\x1b[H" + WHITE_PEN + "e-#+\x1b[2;1H? A"};
    // Set by name because utf8 is the last member; in the braces, depth, left and top would have
    // to be spelled out before it.
    ascii.utf8 = false;
    // No half of a wide character may stay on the screen: an x put on its second cell turns the
    // first into a blank. Without UTF-8 it becomes "?" and a blank, so the columns after it still
    // line up. The bytes ef bf bd are U+FFFD, written for a wide character that does not fit and
    // for 0x110000, one past the last code point.
    const FrameChange changes[] = {
        {"UTF-8, a wide character in two cells",
         {},
         mixed,
         "\x1b[H" + WHITE_PEN + "é─█┼\x1b[2;1H漢A"},
        ascii,
        {"a wide character without room in the last column",
         {},
         {{3, 0, U'漢', WHITE_RGB}},
         "\x1b[1;4H" + WHITE_PEN + "\xef\xbf\xbd"},
        {"a combining mark draws nothing", {}, {{0, 0, 0x0301, WHITE_RGB}}, ""},
        {"drawing over half of a wide character blanks the other half",
         {{0, 0, U'漢', WHITE_RGB}},
         {{0, 0, U'漢', WHITE_RGB}, {1, 0, U'x', WHITE_RGB}},
         "\x1b[H x"},
        {"a wide character moved a cell",
         {{0, 0, U'漢', WHITE_RGB}},
         {{1, 0, U'漢', WHITE_RGB}},
         "\x1b[H 漢"},
        {"a wide character is never written again to move the cursor",
         {{0, 0, U'a', WHITE_RGB}, {1, 0, U'漢', WHITE_RGB}, {3, 0, U'b', WHITE_RGB}},
         {{0, 0, U'X', WHITE_RGB}, {1, 0, U'漢', WHITE_RGB}, {3, 0, U'Y', WHITE_RGB}},
         "\x1b[HX\x1b[2CY"},
        {"no code point as U+FFFD",
         {},
         {{0, 0, 0x110000, WHITE_RGB}},
         "\x1b[H" + WHITE_PEN + "\xef\xbf\xbd"},
    };
    for (const FrameChange& change : changes)
        EXPECT_EQ(renderChange(change), change.expected) << change.name;
}

TEST(TerminalFrame, FirstFrameClearsInTheBackgroundThenWritesWhatIsNotBlank) {
    TerminalFrame frame;
    frame.resize(4, 2, sf::Color::Blue);
    frame.put(1, 1, 'Z', sf::Color::Yellow);
    // A blank shows no foreground, so its red must not appear in the output.
    frame.put(2, 1, ' ', sf::Color::Red);
    std::string out;
    frame.render(out);
    // The background is set before the clear because terminals that support it erase with the
    // current background colour.
    EXPECT_EQ(out, "\x1b[0m\x1b[48;2;0;0;255m\x1b[2J\x1b[2;2H\x1b[38;2;255;255;0mZ");

    // The next frame starts blank.
    out.clear();
    // Nothing was put since the last render, so the Z is overwritten with a single blank.
    frame.render(out);
    EXPECT_EQ(out, "\x1b[2;2H ");
}

TEST(TerminalFrame, InvalidateRepaintsEverything) {
    TerminalFrame frame;
    frame.setColorDepth(ColorDepth::COLORS_16);
    frame.resize(4, 2, sf::Color::Black);
    std::string out;
    frame.put(0, 0, 'A', sf::Color::White);
    frame.render(out);
    out.clear();
    // Without this the same A put again would write nothing. Now the reset, the background, the
    // clear and the pen are all sent again, as nothing on the screen is taken as known.
    frame.invalidate();
    frame.put(0, 0, 'A', sf::Color::White);
    frame.render(out);
    EXPECT_EQ(out, "\x1b[0m\x1b[40m\x1b[2J\x1b[H\x1b[97mA");
}

TEST(TerminalFrame, CellsOutsideTheGridAreIgnored) {
    TerminalFrame frame;
    frame.resize(4, 2, sf::Color::Black);
    std::string out;
    // Gets the first frame's clear out of the way, so that any byte written later comes from the
    // puts below.
    frame.render(out);
    out.clear();
    // One step past each edge of the 4 x 2 grid: columns -1 and 4, rows -1 and 2.
    for (const Put& put : {Put{-1, 0, 'A', WHITE_RGB}, Put{4, 0, 'A', WHITE_RGB},
                           Put{0, -1, 'A', WHITE_RGB}, Put{0, 2, 'A', WHITE_RGB}})
        frame.put(put.column, put.row, put.code, put.color);
    frame.render(out);
    EXPECT_EQ(out, "");
}

} // namespace
} // namespace zv
