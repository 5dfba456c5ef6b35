// The splash screen, a view object and a particle burst on a real window:
// the game loop's iterations are run one by one (without their sleep) and
// what they drew is read back from a screenshot of the X screen. Runs under
// xvfb-run (see tests/CMakeLists.txt); the pictures stay in
// /tmp/zv-window-*.png for a person to look at.

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/animation/ViewObject.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/effects/addParticles.h"
#include "engine/effects/detail/Splash.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "support/Screenshot.h"
#include "support/TempFile.h"

namespace zv {
namespace {

using test::exactly;
using test::Ink;
using test::Screenshot;
using test::showFrame;

// Pixel bounds of a world cell position on the default 1024 x 768 window.
float px(float cell_x) {
    return spacesToPixels(Vector(cell_x, 0)).getX();
}
float py(float cell_y) {
    return spacesToPixels(Vector(0, cell_y)).getY();
}

class SplashWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The default frame time places the banner; the loop is run by hand,
        // so nothing sleeps.
        config_file = std::make_unique<test::TempFile>("frame_time:33,\n");
        setenv("ZORVANE_CONFIG", config_file->path().c_str(), 1);
        setenv("ZORVANE_LOG", log_file.path().c_str(), 1);
        ASSERT_EQ(game_manager.startUp(), 0);
        ASSERT_NE(display.getWindow(), nullptr);
    }

    void TearDown() override {
        if (game_manager.isStarted()) game_manager.shutDown();
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        Config::getInstance().reset();
    }

    // One iteration of the game loop, in its order, without the sleep.
    void step(int steps = 1) {
        for (int i = 0; i < steps; i++) {
            const EventStep event(step_count++);
            game_manager.onEvent(&event);
            display.swapBuffers();
            InputManager::getInstance().getInput();
            world.update();
            world.draw();
        }
    }

    test::TempFile log_file{"", ".log"};
    std::unique_ptr<test::TempFile> config_file;
    GameManager& game_manager = GameManager::getInstance();
    DisplayManager& display = DisplayManager::getInstance();
    WorldManager& world = WorldManager::getInstance();
    int step_count = 0;
};

TEST_F(SplashWindowTest, Splash_NameStopsUprightMidScreenAndTheRocketLandsBesideIt) {
    const Splash* p_banner = new Splash;
    step(15);
    // 14 moves of 4.65625 cells from just beyond the right edge; the
    // banner's 47 columns start 23 to its left, its 8 rows 3.5 above.
    ASSERT_EQ(p_banner->getPosition(), Vector(80 + 23.5f - 14 * 4.65625f, 12));
    const float first_column = p_banner->getPosition().getX() - 23;
    const float first_row = 12 - 3.5f;

    const Ink name = showFrame("splash-name").findInk(exactly(sf::Color::Green));
    ASSERT_GT(name.pixels, 800) << name;
    EXPECT_GE(name.left, px(first_column));
    EXPECT_LT(name.left, px(first_column + 1));
    // Upright letters end in column 43 (the slanted ones reach 46).
    EXPECT_LT(name.right, px(first_column + 44) + 3);
    EXPECT_GT(name.right, px(first_column + 43));
    // The letters fill rows 0 to 5; the two rows below stay empty.
    EXPECT_GE(name.top, py(first_row));
    EXPECT_LT(name.top, py(first_row + 1.5f));
    EXPECT_GT(name.bottom, py(first_row + 5));
    // A row's glyphs lie within its cells' backgrounds, a fifth of a cell
    // lower than the row.
    EXPECT_LT(name.bottom, py(first_row + 6) + charHeight() / 5);

    // Stopped: the next frame shows it in the same place.
    step();
    EXPECT_EQ(showFrame("splash-name-still").findInk(exactly(sf::Color::Green)), name);

    // The rocket rises until step 45 and waits, in blue, beside the name,
    // with at least one empty column between them.
    step(50 - 16);
    const Screenshot flying = showFrame("splash-rocket-flying");
    const Ink rocket = flying.findInk(exactly(sf::Color::Blue));
    ASSERT_GT(rocket.pixels, 200) << rocket;
    EXPECT_GT(rocket.left, name.right + display.getHorizontalPixels() / 80);
    EXPECT_LT(rocket.right, px(first_column + 53));
    EXPECT_GE(rocket.top, py(first_row + 1));
    EXPECT_LT(rocket.bottom, py(first_row + 9));
    EXPECT_EQ(flying.findInk(exactly(sf::Color::Green)), name);

    // From step 60 it rests in green: the name's ink grows by the rocket.
    step(61 - 50);
    const Screenshot landed = showFrame("splash-rocket-landed");
    EXPECT_EQ(landed.findInk(exactly(sf::Color::Blue)).pixels, 0);
    const Ink all = landed.findInk(exactly(sf::Color::Green));
    EXPECT_EQ(all.left, name.left);
    EXPECT_EQ(all.top, name.top);
    EXPECT_GT(all.right, rocket.left);
    EXPECT_LT(all.bottom, py(first_row + 8) + charHeight() / 5);
}

TEST_F(SplashWindowTest, ViewObject_FramedAtItsLocation) {
    ViewObject* p_score = new ViewObject;
    p_score->setViewString("Score");
    p_score->setValue(42);
    p_score->setColor(YELLOW);
    p_score->setLocation(TOP_RIGHT);
    ViewObject* p_lives = new ViewObject;
    p_lives->setViewString("Lives");
    p_lives->setValue(3);
    p_lives->setColor(CYAN);
    p_lives->setBorder(false);
    p_lives->setLocation(CENTER_CENTER);
    step();
    const Screenshot shot = showFrame("view-objects");

    // ' Score 42 ' centred at x = 400 / 6 on row 1: '|' one column beyond
    // each end (x - 6 and x + 5), hyphens on rows 0 and 2.
    const float x = 400.0f / 6;
    const Ink score = shot.findInk(exactly(sf::Color::Yellow));
    ASSERT_GT(score.pixels, 200) << score;
    EXPECT_GE(score.left, px(x - 6));
    EXPECT_LT(score.left, px(x - 5));
    EXPECT_GT(score.right, px(x + 5));
    EXPECT_LT(score.right, px(x + 6) + 3);
    EXPECT_LT(score.top, py(1));
    EXPECT_GT(score.bottom, py(2));
    EXPECT_LT(score.bottom, py(3));

    // 'Lives 3' without a border: seven characters from x = 37 on row 11.
    const Ink lives = shot.findInk(exactly(sf::Color::Cyan));
    ASSERT_GT(lives.pixels, 100) << lives;
    EXPECT_GE(lives.left, px(37));
    EXPECT_LT(lives.left, px(38));
    EXPECT_LT(lives.right, px(44) + 3);
    EXPECT_GE(lives.top, py(11));
    EXPECT_LT(lives.bottom, py(12));
}

TEST_F(SplashWindowTest, AddParticles_SparkBurstSpreadsRoundItsCentre) {
    ASSERT_EQ(addParticles(SPARK_BURST, Vector(40, 12), 3, RED), 0);
    step(5);
    const Ink sparks = showFrame("particles").findInk([](sf::Color pixel) {
        return pixel.r > 60 && pixel.g < 30 && pixel.b < 30;
    });
    ASSERT_GT(sparks.pixels, 50) << sparks;
    // Five steps at up to 0.28 cells a step: well within two cells.
    EXPECT_GE(sparks.left, px(38) - 10);
    EXPECT_LE(sparks.right, px(42) + 10);
    EXPECT_GE(sparks.top, py(10) - 10);
    EXPECT_LE(sparks.bottom, py(14) + 10);
    // And around the centre, not off to one side.
    EXPECT_LT(sparks.left, px(40));
    EXPECT_GT(sparks.right, px(40));
}

} // namespace
} // namespace zv
