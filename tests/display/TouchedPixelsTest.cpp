// The record of drawn-on pixels that lets the display leave out cell fills
// that cannot change the picture: a fill may be left out only when no
// pixel it paints was reached, so every probe that shares a pixel centre
// with a marked area must see it.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/display/detail/TouchedPixels.h"

namespace zv {
namespace {

TEST(TouchedPixelsTest, AreasShareAPixelOnlyWhenBothReachItsCentre) {
    TouchedPixels touched;
    touched.resize(200, 100);
    // Reaches the pixel columns 10..20 (centres 10.5..20.5) and rows 5..8;
    // the second area crosses a word of the row's bits.
    touched.mark(sf::FloatRect(10.2f, 5, 10.5f, 4));
    touched.mark(sf::FloatRect(60, 40, 10, 2));

    struct Probe {
        sf::FloatRect area;
        bool touched;
    };
    const Probe probes[] = {
        {sf::FloatRect(0, 0, 200, 100), true},
        {sf::FloatRect(20.7f, 5, 10, 4), false},  // first centre 21.5
        {sf::FloatRect(20.4f, 5, 10, 4), true},   // reaches the centre 20.5
        {sf::FloatRect(0, 5, 10.4f, 4), false},   // last centre 9.5
        {sf::FloatRect(0, 5, 10.6f, 4), true},    // reaches the centre 10.5
        {sf::FloatRect(10, 9, 10, 20), false},    // the row below
        {sf::FloatRect(10, 0, 10, 5.4f), false},  // the rows above
        {sf::FloatRect(10, 0, 10, 5.6f), true},   // reaches row 5
        {sf::FloatRect(63.2f, 41, 1, 1), true},   // the pixel either side of
        {sf::FloatRect(64.2f, 41, 1, 1), true},   // a word boundary
        {sf::FloatRect(70.6f, 40, 20, 2), false}, // right of the second area
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(touched.anyUnder(probe.area), probe.touched)
            << probe.area.left << ", " << probe.area.top << ", " << probe.area.width << " x "
            << probe.area.height;
}

TEST(TouchedPixelsTest, ClearForgetsAndOutsideTheWindowIsIgnored) {
    TouchedPixels touched;
    touched.resize(100, 50);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    touched.mark(sf::FloatRect(-40, -40, 30, 30));
    touched.mark(sf::FloatRect(120, 60, 30, 30));
    touched.mark(sf::FloatRect(nan, nan, 10, 10));
    EXPECT_FALSE(touched.anyUnder(sf::FloatRect(-1000, -1000, 3000, 3000)));

    // Partly inside: the inside part counts.
    touched.mark(sf::FloatRect(90, 45, 1e9f, 1e9f));
    EXPECT_TRUE(touched.anyUnder(sf::FloatRect(99, 49, 1, 1)));
    EXPECT_FALSE(touched.anyUnder(sf::FloatRect(nan, 0, 100, 50)));
    touched.clear();
    EXPECT_FALSE(touched.anyUnder(sf::FloatRect(0, 0, 100, 50)));
}

} // namespace
} // namespace zv
