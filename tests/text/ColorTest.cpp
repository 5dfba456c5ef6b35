/*
 * Checks how colors convert to SFML colors, to RGB bytes and to and from words. A table of the
 * eight named colors drives one test through every conversion, and the other tests feed CUSTOM, -1
 * and 9 to each conversion to fix its fallback: white, untouched outputs or a set string. Where a
 * log line belongs to the behavior, LogCapture records it at level 5.
 */
#include <gtest/gtest.h>

#include "engine/display/Color.h"
#include "support/LogCapture.h"

namespace {

using namespace zv;
using zv::test::LogCapture;

struct Named {
    Color color;
    sf::Color sfml;
    unsigned char r, g, b;
    const char* name;
    const char* word;
};

const Named NAMED[] = {
    {BLACK, sf::Color::Black, 0, 0, 0, "Black", "black"},
    {RED, sf::Color::Red, 255, 0, 0, "Red", "red"},
    {GREEN, sf::Color::Green, 0, 255, 0, "Green", "green"},
    {YELLOW, sf::Color::Yellow, 255, 255, 0, "Yellow", "yellow"},
    {BLUE, sf::Color::Blue, 0, 0, 255, "Blue", "blue"},
    {MAGENTA, sf::Color::Magenta, 255, 0, 255, "Magenta", "magenta"},
    {CYAN, sf::Color::Cyan, 0, 255, 255, "Cyan", "cyan"},
    {WHITE, sf::Color::White, 255, 255, 255, "White", "white"},
};

TEST(Color, NamedColorsConvertEveryWay) {
    for (const Named& n : NAMED) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(colorToSFML(n.color), n.sfml);
        // No row of the table holds 1, 2 or 3, so a component that colorToRGB() fails to write
        // shows as a mismatch.
        unsigned char r = 1, g = 2, b = 3;
        colorToRGB(n.color, r, g, b);
        EXPECT_EQ(r, n.r);
        EXPECT_EQ(g, n.g);
        EXPECT_EQ(b, n.b);
        EXPECT_EQ(colorToString(n.color), n.name);
        // CUSTOM is in no row, so the comparison below passes only if colorFromWord() stored a
        // color.
        Color read = CUSTOM;
        EXPECT_TRUE(colorFromWord(n.word, read));
        EXPECT_EQ(read, n.color);
    }
}

TEST(Color, CustomAndBadValuesGiveWhiteWithALevel5Line) {
    LogCapture log(5);
    EXPECT_EQ(colorToSFML(CUSTOM), sf::Color::White);
    EXPECT_EQ(colorToSFML(static_cast<Color>(-1)), sf::Color::White);
    EXPECT_EQ(colorToSFML(static_cast<Color>(9)), sf::Color::White);
    EXPECT_TRUE(log.contains("colorToSFML(): Color is CUSTOM."));
    EXPECT_TRUE(log.contains("colorToSFML(): Color -1 not supported."));
    EXPECT_TRUE(log.contains("colorToSFML(): Color 9 not supported."));
}

TEST(Color, CustomAndBadValuesLeaveRGBUntouched) {
    LogCapture log(5);
    for (int value : {static_cast<int>(CUSTOM), 9, -1}) {
        SCOPED_TRACE(value);
        unsigned char r = 10, g = 20, b = 30;
        colorToRGB(static_cast<Color>(value), r, g, b);
        EXPECT_EQ(r, 10);
        EXPECT_EQ(g, 20);
        EXPECT_EQ(b, 30);
    }
    // The loop passes 9 and -1 once each, so a count of 1 also rules out a line per component.
    EXPECT_EQ(log.count("colorToRGB(): Color 9 not supported."), 1);
    EXPECT_EQ(log.count("colorToRGB(): Color -1 not supported."), 1);
    EXPECT_FALSE(log.mentions("CUSTOM")); // CUSTOM is silent here
}

TEST(Color, CustomAndBadValuesAreUnknownColor) {
    EXPECT_EQ(colorToString(CUSTOM), "Unknown color");
    EXPECT_EQ(colorToString(static_cast<Color>(-1)), "Unknown color");
    EXPECT_EQ(colorToString(static_cast<Color>(9)), "Unknown color");
}

TEST(Color, OnlyExactLowerCaseWordsAreColors) {
    for (const char* word :
         {"Red", "RED", "red ", " red", "", "default", "custom", "Unknown color"}) {
        SCOPED_TRACE(word);
        // None of these near misses resembles green, so a color stored despite the false result
        // would show.
        Color color = GREEN;
        EXPECT_FALSE(colorFromWord(word, color));
        EXPECT_EQ(color, GREEN);
    }
}

} // namespace
