// The display manager on a real window: what it draws is read back from a
// screenshot of the X screen. Runs under xvfb-run (see tests/CMakeLists.txt).

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "support/LogCapture.h"
#include "support/Screenshot.h"

namespace zv {
namespace {

using test::Ink;
using test::Screenshot;
using test::showFrame;

const sf::Color BACKGROUND = sf::Color::Blue;

class DisplayWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        Config::getInstance().loadConfig("window_background_color:blue,");
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_NE(display.getWindow(), nullptr);
    }
    void TearDown() override {
        display.shake(0, 0, 0);
        display.shutDown();
        Config::getInstance().reset();
    }

    // The ink of one colour in a band of cells: from one cell left of the
    // first to one cell right of the last, over the cells' full height.
    static Ink findInk(const Screenshot& shot, Vector first_cell, int cells, sf::Color color) {
        const Vector corner = spacesToPixels(first_cell);
        const int x0 = static_cast<int>(corner.getX() - charWidth());
        const int x1 = static_cast<int>(corner.getX() + (cells + 1) * charWidth());
        const int y0 = static_cast<int>(corner.getY());
        const int y1 = static_cast<int>(corner.getY() + charHeight());
        return shot.findInk(test::exactly(color), sf::IntRect(x0, y0, x1 - x0, y1 - y0));
    }

    DisplayManager& display = DisplayManager::getInstance();
    test::LogCapture log;
};

TEST_F(DisplayWindowTest, Grid_EachGlyphShowsInItsCellAndColour) {
    struct Cell {
        Vector position;
        char ch;
        Color color;
        sf::Color shown;
    };
    const Cell cells[] = {
        {Vector(0, 0), '@', RED, sf::Color::Red},
        {Vector(10, 5), '#', GREEN, sf::Color::Green},
        {Vector(40, 12), '@', YELLOW, sf::Color::Yellow},
        {Vector(60, 20), '#', MAGENTA, sf::Color::Magenta},
        {Vector(79, 23), '@', CYAN, sf::Color::Cyan},
        // Colours without bytes of their own are drawn white.
        {Vector(20, 2), '#', CUSTOM, sf::Color::White},
    };
    for (const Cell& cell : cells)
        ASSERT_EQ(display.drawCh(cell.position, cell.ch, cell.color), 0);
    const Screenshot shot = showFrame();

    for (const Cell& cell : cells) {
        const Ink ink = findInk(shot, cell.position, 1, cell.shown);
        const Vector corner = spacesToPixels(cell.position);
        SCOPED_TRACE(std::string(1, cell.ch) + " at cell (" +
                     std::to_string(int(cell.position.getX())) + ", " +
                     std::to_string(int(cell.position.getY())) + ")");
        EXPECT_GT(ink.pixels, 25) << ink;
        // The glyph stays inside its own cell's background, which starts a
        // tenth of a cell to the left and a fifth of a cell down.
        EXPECT_GE(ink.left, corner.getX() - charWidth() / 10);
        EXPECT_LT(ink.left, corner.getX() + charWidth() / 2);
        EXPECT_LT(ink.right, corner.getX() + charWidth() * 0.9f);
        EXPECT_GE(ink.top, corner.getY() + charHeight() / 5);
        EXPECT_LT(ink.bottom, corner.getY() + charHeight() * 1.2f);
    }
    // The frame was cleared to the configured background.
    EXPECT_EQ(shot.at(0, 767), BACKGROUND);
    EXPECT_EQ(shot.at(1023, 0), BACKGROUND);
    EXPECT_EQ(shot.at(512, 700), BACKGROUND);
}

TEST_F(DisplayWindowTest, DrawString_JustificationShiftsLikeLeftAlignedText) {
    // Each justified string must show exactly where a left-aligned one
    // starting at the documented cell shows: 5 characters at x = 40
    // centred start at 38, right-aligned at 35.
    const std::string word = "ZORVA";
    ASSERT_EQ(display.drawString(Vector(38, 4), word, LEFT_JUSTIFIED, WHITE), 0);
    ASSERT_EQ(display.drawString(Vector(40, 8), word, CENTER_JUSTIFIED, WHITE), 0);
    ASSERT_EQ(display.drawString(Vector(35, 12), word, LEFT_JUSTIFIED, WHITE), 0);
    ASSERT_EQ(display.drawString(Vector(40, 16), word, RIGHT_JUSTIFIED, WHITE), 0);
    const Screenshot shot = showFrame();

    const Ink left_38 = findInk(shot, Vector(38, 4), 5, sf::Color::White);
    const Ink centred = findInk(shot, Vector(38, 8), 5, sf::Color::White);
    const Ink left_35 = findInk(shot, Vector(35, 12), 5, sf::Color::White);
    const Ink right = findInk(shot, Vector(35, 16), 5, sf::Color::White);
    ASSERT_GT(left_38.pixels, 100) << left_38;
    EXPECT_GE(left_38.left, spacesToPixels(Vector(38, 0)).getX());
    EXPECT_LT(left_38.left, spacesToPixels(Vector(39, 0)).getX());
    EXPECT_EQ(centred.left, left_38.left);
    EXPECT_EQ(centred.right, left_38.right);
    EXPECT_EQ(centred.pixels, left_38.pixels);
    EXPECT_EQ(right.left, left_35.left);
    EXPECT_EQ(right.right, left_35.right);
    EXPECT_EQ(right.pixels, left_35.pixels);
}

TEST_F(DisplayWindowTest, Shake_MovesGlyphsByTheDisplacement) {
    const Vector cell(20, 10);
    ASSERT_EQ(display.drawCh(cell, '@', RED), 0);
    const Ink still = findInk(showFrame(), cell, 1, sf::Color::Red);
    ASSERT_GT(still.pixels, 25) << still;

    // Scale 2 moves by 3, 1 or -1: never 0, so the glyph always moves.
    display.shake(2, 2, 1);
    ASSERT_EQ(display.swapBuffers(), 0);
    const int dx = display.getShakeX();
    const int dy = display.getShakeY();
    ASSERT_EQ(display.drawCh(cell, '@', RED), 0);
    const Ink shaken = findInk(showFrame(), cell, 1, sf::Color::Red);

    Ink expected = still;
    expected.left += dx;
    expected.right += dx;
    expected.top += dy;
    expected.bottom += dy;
    EXPECT_EQ(shaken, expected) << "displacement (" << dx << ", " << dy << ")";
    // That swap used up the shake: the next frame is still.
    EXPECT_EQ(display.getShakeX(), 0);
    EXPECT_EQ(display.getShakeY(), 0);
}

// The displacements that swaps draw for the given scales, x first, from
// the random sequence that starts at seed.
std::vector<std::pair<int, int>> expectedShakes(unsigned seed, int scale_x, int scale_y,
                                                int frames) {
    std::srand(seed);
    std::vector<std::pair<int, int>> shakes;
    for (int frame = 0; frame < frames; frame++) {
        const int x = shakeDisplacement(scale_x);
        shakes.emplace_back(x, shakeDisplacement(scale_y));
    }
    return shakes;
}

TEST_F(DisplayWindowTest, Shake_RunsForItsDurationThenStops) {
    const auto expected = expectedShakes(11, 1, 1, 5);
    std::srand(11);
    display.shake(1, 1, 5);
    for (const auto& [x, y] : expected) {
        ASSERT_EQ(display.swapBuffers(), 0);
        EXPECT_TRUE(x == 2 || x == 0) << x;
        EXPECT_EQ(display.getShakeX(), x);
        EXPECT_EQ(display.getShakeY(), y);
    }
    ASSERT_EQ(display.swapBuffers(), 0);
    EXPECT_EQ(display.getShakeX(), 0);
    EXPECT_EQ(display.getShakeY(), 0);
}

TEST_F(DisplayWindowTest, Shake_AdditiveAddsFramesAndScales) {
    display.shake(1, 0, 2);
    display.shake(1, 2, 1, true); // now scales 2 and 2, three frames
    const auto expected = expectedShakes(5, 2, 2, 3);
    std::srand(5);
    for (const auto& [x, y] : expected) {
        ASSERT_EQ(display.swapBuffers(), 0);
        EXPECT_EQ(display.getShakeX(), x);
        EXPECT_EQ(display.getShakeY(), y);
    }
    ASSERT_EQ(display.swapBuffers(), 0);
    EXPECT_EQ(display.getShakeX(), 0);
    EXPECT_EQ(display.getShakeY(), 0);
}

TEST_F(DisplayWindowTest, StartUp_UsesConfiguredWindowSettings) {
    const sf::RenderWindow* window = display.getWindow();
    EXPECT_EQ(window->getSize(), sf::Vector2u(1024, 768));
    EXPECT_TRUE(window->isOpen());
}

TEST(DisplayStartUpTest, MissingFont_FailsAndKeepsTheWindow) {
    test::LogCapture log;
    Config::getInstance().reset();
    Config::getInstance().loadConfig("font_file:no-such-font.ttf,");
    DisplayManager& display = DisplayManager::getInstance();
    EXPECT_EQ(display.startUp(), -1);
    EXPECT_TRUE(log.contains(
        "DisplayManager::startUp(): Unable to load font from file 'no-such-font.ttf'."));
    EXPECT_FALSE(display.isStarted());
    EXPECT_NE(display.getWindow(), nullptr);
    display.shutDown();
    EXPECT_EQ(display.getWindow(), nullptr);
    Config::getInstance().reset();
}

TEST(DisplayStartUpTest, NoDisplay_FailsCleanly) {
    test::LogCapture log;
    Config::getInstance().reset();
    const char* set_display = std::getenv("DISPLAY");
    const std::string saved_display = set_display ? set_display : "";
    unsetenv("DISPLAY");
    DisplayManager& display = DisplayManager::getInstance();
    const int result = display.startUp();
    if (set_display) setenv("DISPLAY", saved_display.c_str(), 1);

    EXPECT_EQ(result, -1);
    EXPECT_TRUE(log.contains("DisplayManager::startUp(): Unable to allocate window!"));
    EXPECT_FALSE(display.isStarted());
    EXPECT_EQ(display.getWindow(), nullptr);
}

} // namespace
} // namespace zv
