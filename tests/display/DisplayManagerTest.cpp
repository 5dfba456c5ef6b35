// The display manager without a window: conversions, start-up and the
// answers of the drawing operations. Pixels are checked in tests/window.

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// Exercises the shared DisplayManager through its return codes, getters and log text. Each fixture
// test begins with a reset Config that holds only the headless setting, then calls startUp itself
// when it needs a running display, so a test can load further settings first. TearDown accepts
// either end state: it stops a display that is still running and resets Config, because both
// objects outlive the test. The shake range test at the end needs none of this and calls its
// function directly.
class DisplayManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        Config::getInstance().loadConfig("headless:true,");
    }
    void TearDown() override {
        if (display.isStarted()) display.shutDown();
        Config::getInstance().reset();
    }

    test::LogCapture log;
    DisplayManager& display = DisplayManager::getInstance();
};

TEST_F(DisplayManagerTest, HeadlessStartUp_SucceedsWithoutWindow) {
    ASSERT_EQ(display.startUp(), 0);
    EXPECT_TRUE(display.isStarted());
    EXPECT_EQ(display.getWindow(), nullptr);
    EXPECT_EQ(display.getHorizontal(), 80);
    EXPECT_EQ(display.getVertical(), 24);
}

TEST_F(DisplayManagerTest, Conversions_DefaultGridRoundTrips) {
    ASSERT_EQ(display.startUp(), 0);
    // 80 columns of 12.8 pixels span 1024 pixels, and 24 rows of 32 pixels span 768.
    EXPECT_FLOAT_EQ(charWidth(), 12.8f);
    EXPECT_FLOAT_EQ(charHeight(), 32.0f);
    // Each axis scales on its own: 10 * 12.8 = 128 and 5 * 32 = 160.
    EXPECT_EQ(spacesToPixels(Vector(10, 5)), Vector(128, 160));
    EXPECT_EQ(pixelsToSpaces(Vector(128, 160)), Vector(10, 5));
}

TEST_F(DisplayManagerTest, Conversions_FollowConfiguredGrid) {
    // Must be loaded before startUp. The cells become 800 / 100 = 8 by 600 / 20 = 30 pixels, so
    // (3, 2) lands on (24, 60).
    Config::getInstance().loadConfig("window_horizontal_pixels:800,window_vertical_pixels:600,"
                                     "window_horizontal_chars:100,window_vertical_chars:20,");
    ASSERT_EQ(display.startUp(), 0);
    EXPECT_EQ(spacesToPixels(Vector(3, 2)), Vector(24, 60));
    EXPECT_EQ(pixelsToSpaces(Vector(24, 60)), Vector(3, 2));
}

TEST_F(DisplayManagerTest, Headless_DrawingAndSwappingFailSilently) {
    ASSERT_EQ(display.startUp(), 0);
    // Drops what start-up logged, so the final check covers the four drawing calls alone.
    log.clear();
    EXPECT_EQ(display.drawCh(Vector(1, 1), '@', RED), -1);
    EXPECT_EQ(display.drawCh(Vector(1, 1), '@', 255, 0, 0), -1);
    EXPECT_EQ(display.drawString(Vector(1, 1), "hello", CENTER_JUSTIFIED, RED), -1);
    EXPECT_EQ(display.swapBuffers(), -1);
    EXPECT_TRUE(log.messages().empty()) << log.text();
}

TEST_F(DisplayManagerTest, BeforeStartUp_EveryCallLogsNotStarted) {
    // Takes the headless setting away again, so the -1 results here can't come from the silent
    // headless refusal.
    Config::getInstance().reset();
    const std::function<int()> calls[] = {
        [&] { return display.drawCh(Vector(1, 1), '@', RED); },
        [&] { return display.drawCh(Vector(1, 1), '@', 255, 0, 0); },
        [&] { return display.drawString(Vector(1, 1), "hello", LEFT_JUSTIFIED, RED); },
        [&] { return display.swapBuffers(); },
    };
    // All four calls log the same text, and the count below needs a line for each.
    test::writeEveryRepeat();
    int expected_lines = 0;
    for (const auto& call : calls) {
        EXPECT_EQ(call(), -1);
        // Expects a total of 1, 2, 3, then 4, so a call that logs nothing or logs twice fails at
        // its own step.
        EXPECT_EQ(log.count("DisplayManager not started!"), ++expected_lines);
    }
}

TEST_F(DisplayManagerTest, SecondStartUp_WarnsAndFails) {
    ASSERT_EQ(display.startUp(), 0);
    EXPECT_EQ(display.startUp(), -1);
    EXPECT_TRUE(
        log.contains("DisplayManager::startup(): Warning! DisplayManager already started."));
    // The refused second call must leave the first start in force.
    EXPECT_TRUE(display.isStarted());
}

TEST_F(DisplayManagerTest, ShutDown_AllowsAFreshStartUp) {
    ASSERT_EQ(display.startUp(), 0);
    display.shutDown();
    EXPECT_FALSE(display.isStarted());
    EXPECT_EQ(display.startUp(), 0);
}

// A shake of scale 0 moves the glyphs by one pixel while it lasts: a paused
// game's picture keeps its offset, and the shake its frames to come.
TEST_F(DisplayManagerTest, Shake_HoldsWhileTheGameIsPaused) {
    ASSERT_EQ(display.startUp(), 0);
    display.shake(0, 0, 2);
    // Headless, swapBuffers returns -1 but still moves the shake along: this is the first of its 2
    // frames.
    display.swapBuffers();
    EXPECT_EQ(display.getShakeX(), 1);
    GameManager::getInstance().setPaused(true);
    for (int frame = 0; frame < 5; frame++)
        display.swapBuffers();
    EXPECT_EQ(display.getShakeX(), 1);
    EXPECT_EQ(display.getShakeY(), 1);
    GameManager::getInstance().setPaused(false);
    // The second and last frame of the shake. The five paused swaps used up none, so the offset
    // returns to 0 only on the swap after this one.
    display.swapBuffers();
    EXPECT_EQ(display.getShakeX(), 1);
    display.swapBuffers();
    EXPECT_EQ(display.getShakeX(), 0);
}

// The displacement lies in {scale + 1, scale - 1, ..., -scale + 1}; every
// value of that set turns up over enough draws.
TEST(ShakeDisplacementTest, CoversExactlyItsRange) {
    struct Case {
        int scale;
        // A set ignores repeated draws, so comparing sets catches both a value that never came and
        // one outside the range.
        std::set<int> values;
    };
    const Case cases[] = {
        {0, {1}},
        {1, {2, 0}},
        {2, {3, 1, -1}},
        {3, {4, 2, 0, -2}},
        // Below 0 there is no room to shake: like 0, and no division by zero.
        {-1, {1}},
        {-4, {1}},
    };
    // A fixed seed makes std::rand give the same sequence on each run.
    std::srand(1);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int draw = 0; draw < 200; draw++)
            seen.insert(shakeDisplacement(c.scale));
        EXPECT_EQ(seen, c.values) << "scale " << c.scale;
    }
}

} // namespace
} // namespace zv
