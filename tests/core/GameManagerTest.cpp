#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"
#include "support/TempFile.h"

using zv::GameManager;
using zv::LogManager;
using zv::WorldManager;
using zv::test::TempFile;

namespace {

const std::string RULE = "****************************************************";
const std::string CANT_KEEP_UP = "GameManager::run(): Can't keep up! frame_time ";

// Lives in the world; logs and records each step it receives, ends the
// loop at last_step and counts how often it is drawn.
class StepProbe : public zv::Object {
  public:
    explicit StepProbe(int last_step) : last_step(last_step) { registerInterest(zv::STEP_EVENT); }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
        steps.push_back(step);
        LogManager::getInstance().writeLog("step %d", step);
        zv::platform::sleepMilliseconds(busy_milliseconds);
        if (step == last_step) GameManager::getInstance().setGameOver();
        return 1;
    }

    int draw() override {
        draws++;
        return 0;
    }

    int last_step;
    int busy_milliseconds = 0;
    std::vector<int> steps;
    int draws = 0;
};

// Starts the engine on a configuration file and a log file of its own, and
// stops it and restores every default afterwards.
class GameManagerTest : public testing::Test {
  protected:
    int startGame(const std::string& settings, int log_level = 0) {
        config_file = std::make_unique<TempFile>(settings);
        setenv("ZORVANE_CONFIG", config_file->path().c_str(), 1);
        setenv("ZORVANE_LOG", log_path.c_str(), 1);
        LogManager::getInstance().setLogLevel(log_level);
        LogManager::getInstance().setFlush(true);
        return GameManager::getInstance().startUp();
    }

    void TearDown() override {
        if (GameManager::getInstance().isStarted()) GameManager::getInstance().shutDown();
        LogManager::getInstance().setLogLevel(0);
        LogManager::getInstance().setFlush(false);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        zv::Config::getInstance().reset();
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        std::istringstream lines(log_file.read());
        for (std::string line; std::getline(lines, line);)
            result.push_back(zv::test::messageOf(line));
        return result;
    }

    int countStartingWith(const std::string& prefix) const {
        auto all = messages();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }));
    }

    TempFile log_file{"", ".log"};
    std::string log_path = log_file.path();
    std::unique_ptr<TempFile> config_file;
};

// Each expected message appears, in this order; other lines may come between.
void expectInOrder(const std::vector<std::string>& lines,
                   const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& message : expected) {
        at = std::find(at, lines.end(), message);
        ASSERT_NE(lines.end(), at) << "missing or out of order: " << message;
        ++at;
    }
}

std::string workingDirectory() {
    char directory[256];
    return getcwd(directory, sizeof directory) ? directory : "";
}

TEST_F(GameManagerTest, StartUp_WritesBannerSettingsAndManagersInOrder) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\nwindow_horizontal_chars:40,\n"
                           "window_vertical_chars:12,\n",
                           5));
    auto lines = messages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("LogManager::startUp(): successfully started.", lines.front());
    expectInOrder(lines, {
                             RULE,
                             "** Zorvane version 4.19 **",
                             "** Game engine started **",
                             RULE,
                             "Zorvane configuration:",
                             "Working directory:",
                             "  " + workingDirectory(),
                             "Log Manager started.",
                             "GameManager::startUp(): frame time is 0",
                             "Display manager started.",
                             "Input manager started.",
                             "Resource manager started.",
                             "World manager started.",
                             "GameManager successfully started.",
                         });
    EXPECT_EQ("GameManager successfully started.", lines.back());

    // The world and the view span the character grid.
    WorldManager& world = WorldManager::getInstance();
    const zv::Box grid(zv::Vector(0, 0), 40, 12);
    EXPECT_TRUE(world.getBoundary() == grid);
    EXPECT_TRUE(world.getView() == grid);
    EXPECT_TRUE(world.getViewSlack() == zv::Vector(1.0f / 3, 1.0f / 3));
    EXPECT_EQ(0, GameManager::getInstance().getFrameTime());
}

TEST_F(GameManagerTest, StartUp_TwiceWarns) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    EXPECT_EQ(-1, GameManager::getInstance().startUp());
    EXPECT_EQ(1,
              countStartingWith("GameManager::startup(): Warning! GameManager already started."));
}

TEST_F(GameManagerTest, StartUp_FailsWhenTheLogCannotOpen) {
    log_path = "/nonexistent-zorvane-dir/test.log";
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, startGame("headless:true,\nframe_time:0,\n"));
    std::string errors = testing::internal::GetCapturedStderr();

    std::size_t warning = errors.find("LogManager::startup(): Warning! Unable to open file "
                                      "'/nonexistent-zorvane-dir/test.log'.\n");
    std::size_t error = errors.find("Error starting log manager!\n");
    ASSERT_NE(std::string::npos, warning);
    ASSERT_NE(std::string::npos, error);
    EXPECT_LT(warning, error);
    EXPECT_FALSE(GameManager::getInstance().isStarted());
    EXPECT_FALSE(WorldManager::getInstance().isStarted());
}

TEST_F(GameManagerTest, StartUp_SeedsTheGeneratorAsConfigured) {
    zv::Config& config = zv::Config::getInstance();
    std::srand(7);
    const int unseeded_first = zv::randomValue();
    std::srand(42);
    const int seeded_first = zv::randomValue();

    std::srand(7);
    ASSERT_EQ(0, startGame("headless:true,\nrandom_seed:-1,\n", 10));
    EXPECT_EQ(unseeded_first, zv::randomValue());
    EXPECT_EQ(0, countStartingWith("GameManager()::startUp(): srand() seed with "));
    GameManager::getInstance().shutDown();
    config.reset();

    ASSERT_EQ(0, startGame("headless:true,\nrandom_seed:42,\n", 10));
    EXPECT_EQ(seeded_first, zv::randomValue());
    EXPECT_EQ(1, countStartingWith("GameManager()::startUp(): srand() seed with 42"));
    GameManager::getInstance().shutDown();
    config.reset();

    // 0 seeds from the calendar time.
    const long before = static_cast<long>(std::time(nullptr));
    ASSERT_EQ(0, startGame("headless:true,\nrandom_seed:0,\n", 10));
    const long after = static_cast<long>(std::time(nullptr));
    std::smatch seed;
    std::string text = log_file.read();
    ASSERT_TRUE(std::regex_search(text, seed, std::regex(R"(srand\(\) seed with (\d+)\n)")));
    EXPECT_GE(std::stol(seed[1]), before);
    EXPECT_LE(std::stol(seed[1]), after);
}

TEST_F(GameManagerTest, ShutDown_StopsEverythingLogLast) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n", 5));
    GameManager::getInstance().shutDown();
    expectInOrder(messages(), {
                                  "GameManager successfully started.",
                                  "World manager stopped",
                                  "Resource manager stopped",
                                  "Input manager stopped",
                                  "Display manager stopped",
                                  RULE,
                                  "** Game engine stopped **",
                                  "LogManager::shutDown(): successfully stopped.",
                              });
    EXPECT_EQ("LogManager::shutDown(): successfully stopped.", messages().back());
    EXPECT_TRUE(GameManager::getInstance().getGameOver());
    EXPECT_FALSE(GameManager::getInstance().isStarted());
    EXPECT_FALSE(WorldManager::getInstance().isStarted());
    EXPECT_FALSE(zv::InputManager::getInstance().isStarted());
    EXPECT_FALSE(zv::DisplayManager::getInstance().isStarted());
    EXPECT_FALSE(LogManager::getInstance().isStarted());
}

TEST_F(GameManagerTest, Run_StepsCountFromZeroAgainInEachRun) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    GameManager& game_manager = GameManager::getInstance();
    auto* probe = new StepProbe(2);

    game_manager.run();
    EXPECT_EQ((std::vector<int>{0, 1, 2}), probe->steps);
    EXPECT_EQ(3, game_manager.getStepCount());
    game_manager.run();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 1, 2}), probe->steps);

    // The step column shows the step being run.
    std::string text = log_file.read();
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d\d:\d\d:\d\d    0 step 0\n)")));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d\d:\d\d:\d\d    2 step 2\n)")));
}

TEST_F(GameManagerTest, Run_GameOverInStepHandlerFinishesTheIteration) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    auto* probe = new StepProbe(0);
    probe->setVelocity(zv::Vector(1, 0));
    const zv::Vector start = probe->getPosition();

    GameManager::getInstance().run();
    EXPECT_EQ((std::vector<int>{0}), probe->steps);
    EXPECT_TRUE(probe->getPosition() == start + zv::Vector(1, 0));
    EXPECT_EQ(1, probe->draws);
}

TEST_F(GameManagerTest, Run_FrameTimeZeroNeverFallsBehind) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    auto* probe = new StepProbe(49);
    GameManager::getInstance().run();
    EXPECT_EQ(50u, probe->steps.size());
    EXPECT_EQ(0, countStartingWith(CANT_KEEP_UP));
}

TEST_F(GameManagerTest, Run_OverrunningStepsAfterTheFirstAreReported) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:1,\n"));
    auto* probe = new StepProbe(3);
    probe->busy_milliseconds = 2;
    GameManager::getInstance().run();
    // Every step overruns; the first is never reported.
    EXPECT_EQ(3, countStartingWith(CANT_KEEP_UP + "1 ms, split "));
}

TEST(ClockTest, SplitKeepsTheMarkAndDeltaMovesIt) {
    const int64_t t0 = zv::platform::nowMicroseconds();
    zv::Clock clock;
    zv::platform::sleepMilliseconds(2);
    const int first_split = clock.split();
    const int second_split = clock.split();
    EXPECT_GE(first_split, 2000);
    EXPECT_GE(second_split, first_split);

    const int64_t t1 = zv::platform::nowMicroseconds();
    const int delta = clock.delta();
    const int64_t t2 = zv::platform::nowMicroseconds();
    EXPECT_GE(delta, second_split);
    EXPECT_LE(delta, t2 - t0);
    // The mark now lies between t1 and t2.
    const int after_delta = clock.split();
    EXPECT_LE(after_delta, zv::platform::nowMicroseconds() - t1);
}

} // namespace
