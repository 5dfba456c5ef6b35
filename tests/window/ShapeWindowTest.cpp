// Shapes on a real window, read back from a screenshot of the X screen.
// Runs under xvfb-run (see tests/CMakeLists.txt).

#include <gtest/gtest.h>

#include "engine/display/DisplayManager.h"
#include "engine/display/Shape.h"
#include "engine/text/Config.h"
#include "support/LogCapture.h"
#include "support/Screenshot.h"

namespace zv {
namespace {

using test::exactly;
using test::Ink;
using test::showFrame;

class ShapeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_NE(display.getWindow(), nullptr);
    }
    void TearDown() override {
        display.shutDown();
        Config::getInstance().reset();
    }

    DisplayManager& display = DisplayManager::getInstance();
    test::LogCapture log;
};

TEST_F(ShapeWindowTest, RedCircleAfterASquare_ShowsUnturnedWhereItsGeometrySays) {
    // A square first: its 45-degree turn must not carry over to the circle.
    Shape square;
    square.setType(SQUARE);
    square.setColor(GREEN);
    ASSERT_EQ(square.draw(Vector(10, 5)), 0);

    Shape circle;
    circle.setColor(RED);
    ASSERT_EQ(circle.draw(Vector(40, 12)), 0);
    // The named colour's bytes now live in the shape.
    EXPECT_EQ(circle.getRed(), 255);
    EXPECT_EQ(circle.getGreen(), 0);
    EXPECT_EQ(circle.getBlue(), 0);

    // Size 24 at pixel (512, 384): a decagon of radius 24 whose local
    // top-left corner is at (500, 372), pointing upwards.
    const Ink ink = showFrame().findInk(exactly(sf::Color::Red));
    ASSERT_GT(ink.pixels, 1500) << ink;
    EXPECT_NEAR(ink.top, 372, 1);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 524, 1.5);
    EXPECT_NEAR(ink.right - ink.left, 2 * 24 * 0.951, 2); // 2 r cos 18 degrees
    EXPECT_LE(ink.bottom, 372 + 48);
}

TEST_F(ShapeWindowTest, CustomColourAndOpacity_AreDrawnAsGiven) {
    Shape shape;
    shape.setColor(10, 200, 30);
    ASSERT_EQ(shape.draw(Vector(20, 6)), 0);
    EXPECT_EQ(shape.getColor(), CUSTOM);
    EXPECT_EQ(shape.getGreen(), 200);
    EXPECT_GT(showFrame().findInk(exactly(sf::Color(10, 200, 30))).pixels, 1500);

    // Half transparent over the black background: half the brightness.
    shape.setOpacity(128);
    shape.setColor(0, 200, 0);
    ASSERT_EQ(shape.draw(Vector(20, 6)), 0);
    EXPECT_GT(showFrame().findInk(exactly(sf::Color(0, 100, 0))).pixels, 1500);
}

} // namespace
} // namespace zv
