// The splash screen run headless through the real game loop at frame time
// 0: a watcher that steps first in every step records what the banner and
// the rocket look like, and can touch a key or end the game.

#include <cstdlib>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Sprite.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/InputManager.h"
#include "engine/effects/SplashScreen.h"
#include "engine/effects/detail/Splash.h"
#include "engine/effects/detail/SplashZorvane.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"
#include "support/TempFile.h"

namespace zv {
namespace {

// One splash object as the watcher saw it.
struct Look {
    bool present = false;
    Vector position;
    float speed = 0;
    int index = 0;
    int sprite_width = 0;
    Color sprite_color = WHITE;
    int frame_count = 0;
    int slowdown = 0;
};

Look lookAt(const std::string& type) {
    Look look;
    const ObjectList objects = WorldManager::getInstance().objectsOfType(type);
    if (objects.isEmpty()) return look;
    const Object* p_o = *objects.begin();
    look.present = true;
    look.position = p_o->getPosition();
    look.speed = p_o->getSpeed();
    look.index = p_o->getAnimation().getIndex();
    const Sprite* p_sprite = p_o->getAnimation().getSprite();
    look.sprite_width = p_sprite->getWidth();
    look.sprite_color = p_sprite->getColor();
    look.frame_count = p_sprite->getFrameCount();
    look.slowdown = p_sprite->getSlowdown();
    return look;
}

// What the splash looked like at the start of a step, that is after all
// the steps before it.
struct Snapshot {
    Look banner;
    Look rocket;
};

// Steps before the splash objects in every step, as it is made first.
class Watcher : public Object {
  public:
    enum Action { NOTHING, TOUCH_KEY, END_GAME };

    explicit Watcher(int init_action_step = -1, Action init_action = NOTHING)
        : action_step(init_action_step), action(init_action) {
        registerInterest(STEP_EVENT);
    }

    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != STEP_EVENT) return 0;
        snapshots.push_back({lookAt("Splash"), lookAt("SplashZorvane")});
        const int step = static_cast<const EventStep*>(p_e)->getStepCount();
        if (step == action_step && action == TOUCH_KEY) touchKey();
        if (step == action_step && action == END_GAME) GameManager::getInstance().setGameOver();
        return 1;
    }

    std::vector<Snapshot> snapshots;

  private:
    static void touchKey() {
        EventKeyboard key;
        key.setKey(Keyboard::SPACE);
        key.setKeyboardAction(KEY_PRESSED);
        InputManager::getInstance().onEvent(&key);
    }

    int action_step;
    Action action;
};

// Starts the engine headless on a configuration file of its own and a log
// file of its own, and stops it and restores every default afterwards.
class SplashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config_file = std::make_unique<test::TempFile>("headless:true,\nframe_time:0,\n");
        setenv("ZORVANE_CONFIG", config_file->path().c_str(), 1);
        setenv("ZORVANE_LOG", log_file.path().c_str(), 1);
        LogManager::getInstance().setLogLevel(10);
        LogManager::getInstance().setFlush(true);
        ASSERT_EQ(game_manager.startUp(), 0);
    }

    void TearDown() override {
        if (game_manager.isStarted()) game_manager.shutDown();
        LogManager::getInstance().setLogLevel(0);
        LogManager::getInstance().setFlush(false);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        Config::getInstance().reset();
    }

    bool logged(const std::string& message) const {
        std::istringstream lines(log_file.read());
        for (std::string line; std::getline(lines, line);)
            if (test::messageOf(line) == message) return true;
        return false;
    }

    static bool splashIsGone() {
        const WorldManager& world = WorldManager::getInstance();
        return world.objectsOfType("Splash").isEmpty() &&
               world.objectsOfType("SplashZorvane").isEmpty();
    }

    test::TempFile log_file{"", ".log"};
    std::unique_ptr<test::TempFile> config_file;
    GameManager& game_manager = GameManager::getInstance();
};

TEST_F(SplashTest, Splash_RunsItsNinetyStepsAndCleansUp) {
    const Watcher* p_watcher = new Watcher;
    EXPECT_EQ(splash(), 0);
    EXPECT_TRUE(logged("splash(): Started."));
    EXPECT_TRUE(logged("splash(): Finished."));

    // Step 90 sets game over; both objects go in that step's update.
    EXPECT_EQ(game_manager.getStepCount(), 90);
    EXPECT_TRUE(splashIsGone());
    const auto& seen = p_watcher->snapshots;
    ASSERT_EQ(seen.size(), 90u);
    EXPECT_TRUE(seen[89].banner.present);
    EXPECT_TRUE(seen[89].rocket.present);

    // Steps 1 to 14 slide the slanted banner left; at 15 it stops upright
    // and the rocket appears below the view.
    const Look& sliding = seen[14].banner;
    EXPECT_GT(sliding.speed, 0);
    EXPECT_EQ(sliding.index, 0);
    EXPECT_FALSE(seen[14].rocket.present);
    const Look& stopped = seen[15].banner;
    EXPECT_EQ(stopped.speed, 0);
    EXPECT_EQ(stopped.index, 1);
    EXPECT_EQ(stopped.position, seen[89].banner.position);
    EXPECT_FLOAT_EQ(stopped.position.getY(), 12);
    ASSERT_TRUE(seen[15].rocket.present);
    EXPECT_EQ(seen[15].rocket.sprite_width, 11);
    EXPECT_EQ(seen[15].rocket.sprite_color, BLUE);
    EXPECT_FLOAT_EQ(seen[15].rocket.position.getX(), stopped.position.getX() + 24);
    // It started at 6 below the bottom edge and has made its first move.
    EXPECT_FLOAT_EQ(seen[15].rocket.position.getY(), 30 - 17.0f / 30);

    // It rises 30 steps to one row below the banner's centre and stops.
    EXPECT_NEAR(seen[45].rocket.position.getY(), 13, 1e-4);
    EXPECT_EQ(seen[45].rocket.speed, 0);
    EXPECT_EQ(seen[59].rocket.position, seen[45].rocket.position);
    // Its flame flickers between two poses, two steps each.
    EXPECT_EQ(seen[59].rocket.frame_count, 2);
    EXPECT_EQ(seen[59].rocket.slowdown, 2);

    // At step 60 it lands: the resting picture, one cell further left.
    EXPECT_EQ(seen[60].rocket.sprite_width, 9);
    EXPECT_EQ(seen[60].rocket.sprite_color, GREEN);
    EXPECT_EQ(seen[60].rocket.frame_count, 1);
    EXPECT_EQ(seen[60].rocket.position, seen[59].rocket.position - Vector(1, 0));
    EXPECT_EQ(seen[89].rocket.position, seen[60].rocket.position);
}

TEST_F(SplashTest, Splash_EndsInTheStepOfAKeyOrOfGameOver) {
    const struct {
        const char* what;
        int step;
        Watcher::Action action;
        bool rocket_up;
    } cases[] = {
        {"key while the banner slides", 5, Watcher::TOUCH_KEY, false},
        {"key while the rocket rises", 30, Watcher::TOUCH_KEY, true},
        {"game over from elsewhere", 70, Watcher::END_GAME, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Watcher* p_watcher = new Watcher(c.step, c.action);
        EXPECT_EQ(splash(), 0);
        EXPECT_EQ(game_manager.getStepCount(), c.step + 1);
        ASSERT_EQ(p_watcher->snapshots.size(), static_cast<size_t>(c.step + 1));
        EXPECT_EQ(p_watcher->snapshots.back().rocket.present, c.rocket_up);
        EXPECT_TRUE(splashIsGone());
        WorldManager::getInstance().markForDelete(p_watcher);
        WorldManager::getInstance().update();
    }
}

// Lives in the world and ends the loop after a number of steps.
class StepCounter : public Object {
  public:
    explicit StepCounter(int init_last_step) : last_step(init_last_step) {
        registerInterest(STEP_EVENT);
    }
    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != STEP_EVENT) return 0;
        steps++;
        if (steps == last_step) GameManager::getInstance().setGameOver();
        return 1;
    }
    int last_step;
    int steps = 0;
};

TEST_F(SplashTest, Run_AfterTheSplashRunsTheGame) {
    ASSERT_EQ(splash(), 0);
    ASSERT_TRUE(game_manager.getGameOver());
    const StepCounter* p_game = new StepCounter(3);
    game_manager.run();
    EXPECT_EQ(p_game->steps, 3);
    EXPECT_EQ(game_manager.getStepCount(), 3);
    EXPECT_TRUE(splashIsGone());
}

TEST(SplashBeforeStartUpTest, Splash_RefusesAndCreatesNothing) {
    test::LogCapture log;
    WorldManager& world = WorldManager::getInstance();
    ASSERT_EQ(world.startUp(), 0);
    ASSERT_FALSE(GameManager::getInstance().isStarted());
    EXPECT_EQ(splash(), -1);
    EXPECT_TRUE(
        log.contains("splash(): Error! Cannot run splash screen until game manger is started."));
    EXPECT_TRUE(world.getAllObjects(true).isEmpty());
    world.shutDown();
}

// The banner on its own, in a started world with an 80 x 24 view.
class SplashBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        ASSERT_EQ(world.startUp(), 0);
        world.setView(Box(Vector(0, 0), 80, 24));
    }
    void TearDown() override {
        world.shutDown();
        Config::getInstance().reset();
    }

    test::LogCapture log;
    WorldManager& world = WorldManager::getInstance();
};

TEST_F(SplashBannerTest, Splash_StartsBeyondTheRightEdgeFrozenOnTheSlantedName) {
    const Splash* p_banner = new Splash;
    EXPECT_EQ(p_banner->getType(), "Splash");
    EXPECT_EQ(p_banner->getSolidness(), SPECTRAL);
    EXPECT_EQ(p_banner->getPosition(), Vector(80 + 23.5f, 12));
    EXPECT_EQ(p_banner->getBox(), Box(Vector(-23.5f, -4), 47, 8));
    const Animation animation = p_banner->getAnimation();
    EXPECT_EQ(animation.getSlowdownCount(), Animation::FROZEN);
    EXPECT_EQ(animation.getIndex(), 0);
    const Sprite* p_sprite = animation.getSprite();
    ASSERT_NE(p_sprite, nullptr);
    EXPECT_EQ(p_sprite->getLabel(), "splash");
    EXPECT_EQ(p_sprite->getFrameCount(), 2);
    EXPECT_EQ(p_sprite->getWidth(), 47);
    EXPECT_EQ(p_sprite->getHeight(), 8);
    EXPECT_EQ(p_sprite->getColor(), GREEN);
    EXPECT_EQ(p_sprite->getSlowdown(), 1);
}

TEST_F(SplashBannerTest, Splash_SpeedFollowsTheFrameTimeAndNeverDividesByZero) {
    const struct {
        int frame_time;
        float speed;
    } cases[] = {
        // (23.5 + 40 + 11) / 16
        {33, 4.65625f},
        {4, 37.25f},
        // frame_time / 2 is 1, then 0: at least one step.
        {2, 74.5f},
        {1, 74.5f},
        {0, 74.5f},
    };
    for (const auto& c : cases) {
        Config::getInstance().loadConfig("frame_time:" + std::to_string(c.frame_time) + ",");
        const Splash* p_banner = new Splash;
        EXPECT_EQ(p_banner->getSpeed(), c.speed) << "frame time " << c.frame_time;
        EXPECT_EQ(p_banner->getDirection(), Vector(-1, 0));
    }
}

TEST(SplashSpriteTest, MakeSplashSprite_CutsTheRowsIntoSeeThroughFrames) {
    constexpr std::string_view rows[] = {"ab ", "cd ", "ef ", "gh "};
    static_assert(rowsAreWide(rows, 3));
    static_assert(!rowsAreWide(rows, 2));
    const auto sprite = makeSplashSprite("two", CYAN, 3, 2, rows, std::size(rows));
    EXPECT_EQ(sprite->getLabel(), "two");
    EXPECT_EQ(sprite->getColor(), CYAN);
    EXPECT_EQ(sprite->getTransparency(), ' ');
    ASSERT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->getFrame(0).getString(), "ab cd ");
    EXPECT_EQ(sprite->getFrame(1).getString(), "ef gh ");
    EXPECT_EQ(sprite->getFrame(1).getWidth(), 3);
    EXPECT_EQ(sprite->getFrame(1).getHeight(), 2);
}

} // namespace
} // namespace zv
