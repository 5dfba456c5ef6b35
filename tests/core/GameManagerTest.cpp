/*
 * Drives the real engine without a window through start-up, the game loop and shut-down, and
 * checks what it logs and what its objects live through. A test writes its settings to a temporary
 * file, starts the game on it, puts probe objects into the world and calls run(). The loop hands
 * the probes its events, they note what they see, and one of them or a signal ends the loop. The
 * assertions then compare those notes and the lines read back from the log file. The managers are
 * singletons shared by the tests in the process, so what one test leaves running or set reaches
 * the next unless it is undone. The clock test at the end needs no running engine.
 */
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/EventAfterUpdate.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/resources/ResourceManager.h"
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

// Messages are compared whole, so this has to match the banner's line character for character.
const std::string RULE = "****************************************************";
// Stops just before the frame time, so a test can match the warning with any time or append the
// time it expects.
const std::string CANT_KEEP_UP = "GameManager::run(): Can't keep up! frame_time ";

// Lives in the world; logs and records each step it receives, ends the
// loop at last_step and counts how often it is drawn.
class StepProbe : public zv::Object {
  public:
    // Steps count from 0, so a last_step of -1 matches none of them: such a probe does not end the
    // loop, and something else in the test must.
    explicit StepProbe(int last_step) : last_step(last_step) { registerInterest(zv::STEP_EVENT); }

    // The step is recorded before anything that may end the loop, so the last step run is in the
    // list as well.
    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        // Valid only behind the type check above, since the cast itself checks nothing.
        int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
        steps.push_back(step);
        // Puts the step number into the message too, so that a test can compare it with the step
        // column of the same line.
        LogManager::getInstance().writeLog("step %d", step);
        zv::platform::sleepMilliseconds(busy_milliseconds);
        if (step == signal_at_step) std::raise(SIGINT);
        // Asks for the end of the loop rather than leaving it: the world's update and the drawing
        // of this step still follow.
        if (step == last_step) GameManager::getInstance().setGameOver();
        return 1;
    }

    int draw() override {
        draws++;
        return 0;
    }

    int last_step;
    int busy_milliseconds = 0;
    // Counting starts at 0, so the default of -1 means no signal.
    int signal_at_step = -1; // raises SIGINT in that step
    std::vector<int> steps;
    int draws = 0;
};

// Starts the engine on a configuration file and a log file of its own, and
// stops it and restores every default afterwards.
class GameManagerTest : public testing::Test {
  protected:
    // Environment, log level and flushing are set first because startUp() opens the log, reads the
    // settings and writes its first lines within the one call. Returns what startUp() returns: 0
    // when the game runs, -1 when it does not. A second call in the same test needs a shutDown()
    // before it, or it is refused.
    int startGame(const std::string& settings, int log_level = 0) {
        // Kept in the fixture, since the object must outlive this call; a further start replaces
        // it.
        config_file = std::make_unique<TempFile>(settings);
        setenv("ZORVANE_CONFIG", config_file->path().c_str(), 1);
        setenv("ZORVANE_LOG", log_path.c_str(), 1);
        LogManager::getInstance().setLogLevel(log_level);
        LogManager::getInstance().setFlush(true);
        return GameManager::getInstance().startUp();
    }

    // Stops what still runs before the settings are put back. The checks of isStarted() let a test
    // shut down by itself, or fail to start, without a second shut-down here.
    void TearDown() override {
        if (GameManager::getInstance().isStarted()) GameManager::getInstance().shutDown();
        // Asked separately, because a test may start this manager by hand without the game manager
        // running.
        if (zv::ResourceManager::getInstance().isStarted())
            zv::ResourceManager::getInstance().shutDown();
        // A stop request outlasts the run it ended, so without this the loops of the following
        // tests would end before their first step.
        zv::platform::clearStopRequest();
        LogManager::getInstance().setLogLevel(0);
        LogManager::getInstance().setFlush(false);
        // The environment belongs to the whole process; a later test would otherwise open this
        // test's files.
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        zv::Config::getInstance().reset();
    }

    // Reads the file afresh on each call, so the result is a snapshot and lines logged later need
    // another call. An empty log gives an empty list.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        std::istringstream lines(log_file.read());
        for (std::string line; std::getline(lines, line);)
            result.push_back(zv::test::messageOf(line));
        return result;
    }

    int countStartingWith(const std::string& prefix) const {
        auto all = messages();
        // With a start position of 0, rfind() can match only at the beginning of the message, so a
        // prefix further inside a line does not count.
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }));
    }

    // Has to stay above log_path, which is initialised from it: members are initialised in the
    // order they are declared.
    TempFile log_file{"", ".log"};
    // Held apart from log_file so that a test can send the log elsewhere before it calls
    // startGame().
    std::string log_path = log_file.path();
    std::unique_ptr<TempFile> config_file;
};

// Each expected message appears, in this order; other lines may come between.
void expectInOrder(const std::vector<std::string>& lines,
                   const std::vector<std::string>& expected) {
    // Each search begins just behind the last match, so a message listed twice, such as RULE
    // around the banner, needs two lines of its own.
    auto at = lines.begin();
    for (const std::string& message : expected) {
        at = std::find(at, lines.end(), message);
        // Leaves only this function, not the calling test, and keeps the increment below from
        // stepping past the end.
        ASSERT_NE(lines.end(), at) << "missing or out of order: " << message;
        ++at;
    }
}

// Gives an empty string when getcwd() fails, for instance because the path and its terminator do
// not fit into 256 bytes.
std::string workingDirectory() {
    char directory[256];
    return getcwd(directory, sizeof directory) ? directory : "";
}

// Log level 5 brings out the lines in which the log manager and the others report their start; at
// level 0 only unlevelled lines are written.
TEST_F(GameManagerTest, StartUp_WritesBannerSettingsAndManagersInOrder) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\nwindow_horizontal_chars:40,\n"
                           "window_vertical_chars:12,\n",
                           5));
    auto lines = messages();
    ASSERT_FALSE(lines.empty());
    // The log has to be the first manager up, since the others report through it.
    EXPECT_EQ("LogManager::startUp(): successfully started.", lines.front());
    expectInOrder(lines, {
                             RULE,
                             std::string("** Zorvane version ") + zv::ENGINE_VERSION + " **",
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
    // Corner at the origin, 40 wide and 12 high: the two character counts from the settings above.
    const zv::Box grid(zv::Vector(0, 0), 40, 12);
    EXPECT_TRUE(world.getBoundary() == grid);
    EXPECT_TRUE(world.getView() == grid);
    EXPECT_TRUE(world.getViewSlack() == zv::Vector(1.0f / 3, 1.0f / 3));
    EXPECT_EQ(0, GameManager::getInstance().getFrameTime());
}

TEST_F(GameManagerTest, StartUp_TwiceWarns) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    // The refusal must leave the running game alone: its log still takes the warning that is
    // counted next.
    EXPECT_EQ(-1, GameManager::getInstance().startUp());
    EXPECT_EQ(1,
              countStartingWith("GameManager::startup(): Warning! GameManager already started."));
}

TEST_F(GameManagerTest, StartUp_FailsWhenTheLogCannotOpen) {
    // Replaced before startGame(), which copies it into the environment. The directory does not
    // exist, so the file cannot be created.
    log_path = "/nonexistent-zorvane-dir/test.log";
    // With no log file open, messages go to standard error, the only place to look for them here.
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, startGame("headless:true,\nframe_time:0,\n"));
    std::string errors = testing::internal::GetCapturedStderr();

    std::size_t warning = errors.find("LogManager::startup(): Warning! Unable to open file "
                                      "'/nonexistent-zorvane-dir/test.log'.\n");
    std::size_t error = errors.find("Error starting log manager!\n");
    ASSERT_NE(std::string::npos, warning);
    ASSERT_NE(std::string::npos, error);
    // The log manager names the cause first, then the game manager reports that its own start
    // failed.
    EXPECT_LT(warning, error);
    EXPECT_FALSE(GameManager::getInstance().isStarted());
    EXPECT_FALSE(WorldManager::getInstance().isStarted());
}

TEST_F(GameManagerTest, StartUp_SeedsTheGeneratorAsConfigured) {
    zv::Config& config = zv::Config::getInstance();
    // Takes reference values: the first number drawn after seed 7 and the first after seed 42.
    // This works because randomValue() draws from the generator that std::srand() seeds.
    std::srand(7);
    const int unseeded_first = zv::randomValue();
    std::srand(42);
    const int seeded_first = zv::randomValue();

    // Seeds with 7 again and starts with -1. The next draw equals the reference only if start-up
    // neither seeds the generator nor draws from it.
    std::srand(7);
    // Level 10 lets the seed line through, which is what makes its absence below mean something.
    ASSERT_EQ(0, startGame("headless:true,\nrandom_seed:-1,\n", 10));
    EXPECT_EQ(unseeded_first, zv::randomValue());
    EXPECT_EQ(0, countStartingWith("GameManager()::startUp(): srand() seed with "));
    // Both steps are needed between starts: a running game refuses to start again, and the
    // configuration would keep the old seed.
    GameManager::getInstance().shutDown();
    config.reset();

    ASSERT_EQ(0, startGame("headless:true,\nrandom_seed:42,\n", 10));
    EXPECT_EQ(seeded_first, zv::randomValue());
    EXPECT_EQ(1, countStartingWith("GameManager()::startUp(): srand() seed with 42"));
    GameManager::getInstance().shutDown();
    config.reset();

    // 0 seeds from the calendar time.
    const long before = static_cast<long>(std::time(nullptr));
    // The clock is read before and after the start, so the seed has to lie between the two
    // readings, whichever second start-up fell in.
    ASSERT_EQ(0, startGame("headless:true,\nrandom_seed:0,\n", 10));
    const long after = static_cast<long>(std::time(nullptr));
    std::smatch seed;
    // Needs a name of its own, because the match results point into this string. The search takes
    // the first seed line, so it relies on start-up emptying the log: otherwise it would find the
    // 42 of the start before.
    std::string text = log_file.read();
    ASSERT_TRUE(std::regex_search(text, seed, std::regex(R"(srand\(\) seed with (\d+)\n)")));
    EXPECT_GE(std::stol(seed[1]), before);
    EXPECT_LE(std::stol(seed[1]), after);
}

// The managers stop in the reverse order of their start. The log goes last so that it can still
// record the others stopping.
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
    // One more than the last step: the count has moved on by the time run() returns.
    EXPECT_EQ(3, game_manager.getStepCount());
    // The game was over when the first run ended, so run() must clear that as well as the count.
    // The probe appends to the same list, hence the doubled sequence.
    game_manager.run();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 1, 2}), probe->steps);

    // The step column shows the step being run.
    std::string text = log_file.read();
    // Four blanks stand before the 0: one separates the time from the column, three pad the number
    // to four places.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d\d:\d\d:\d\d    0 step 0\n)")));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d\d:\d\d:\d\d    2 step 2\n)")));
}

TEST_F(GameManagerTest, Run_GameOverInStepHandlerFinishesTheIteration) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    auto* probe = new StepProbe(0);
    // One cell a step makes the position show whether the world's update still ran after the game
    // was set over.
    probe->setVelocity(zv::Vector(1, 0));
    const zv::Vector start = probe->getPosition();

    GameManager::getInstance().run();
    EXPECT_EQ((std::vector<int>{0}), probe->steps);
    EXPECT_TRUE(probe->getPosition() == start + zv::Vector(1, 0));
    EXPECT_EQ(1, probe->draws);
}

// Notes, for each step, where it was when the step event, the after-update
// event and its drawing came: moving one cell a step, its position tells
// whether the world's update had run.
class PhaseProbe : public zv::Object {
  public:
    PhaseProbe() {
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::AFTER_UPDATE_EVENT);
        // Beginning at x 0 and moving one cell a step, x equals the number of updates done so far.
        setPosition(zv::Vector(0, 5));
        setVelocity(zv::Vector(1, 0));
    }
    int eventHandler(const zv::Event* p_e) override {
        // Reads the step count before looking at the type, so each event that reaches this handler
        // has to be an EventStep; that is why the probe registers for these two kinds only.
        const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
        seen.push_back(p_e->getType() + " " + std::to_string(step) + " at " + x());
        // Ends the game in the after-update event, later in the iteration than StepProbe does; the
        // drawing of step 1 must come all the same.
        if (p_e->getType() == zv::AFTER_UPDATE_EVENT && step == 1)
            GameManager::getInstance().setGameOver();
        return 1;
    }
    int draw() override {
        seen.push_back("draw at " + x());
        return 0;
    }
    std::vector<std::string> seen;

  private:
    // Cut to a whole number, so the notes read "at 1" and not "at 1.000000".
    std::string x() const { return std::to_string(static_cast<int>(getPosition().getX())); }
};

TEST_F(GameManagerTest, Run_AfterUpdateEventComesBetweenTheUpdateAndTheDrawingOfItsStep) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    auto* probe = new PhaseProbe;
    GameManager::getInstance().run();
    // In step 0 the step event finds x at 0, the update moves it to 1, and both the after-update
    // event and the drawing find it there. Step 1 repeats this from 1 to 2.
    EXPECT_EQ((std::vector<std::string>{"zv-step 0 at 0", "zv-after-update 0 at 1", "draw at 1",
                                        "zv-step 1 at 1", "zv-after-update 1 at 2", "draw at 2"}),
              probe->seen);
}

// Pauses the game in one step and resumes it in a later one, as the key of
// a pause screen would, and marks its victim for deletion while paused. A
// pause does not hold it.
class Pauser : public zv::Object {
  public:
    Pauser(int pause_at, int resume_at, zv::Object* p_victim)
        : pause_at(pause_at), resume_at(resume_at), p_victim(p_victim) {
        // Without this the pause would hold back the pauser's own step events, resume_at would not
        // reach it, and the game would stay paused.
        setPausable(false);
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
        if (step == pause_at) GameManager::getInstance().setPaused(true);
        // The step after the pause began, so resume_at must be greater than pause_at + 1 for the
        // mark to fall within the pause. The victim must still exist at that step.
        if (step == pause_at + 1) WorldManager::getInstance().markForDelete(p_victim);
        if (step == resume_at) GameManager::getInstance().setPaused(false);
        return 1;
    }

  private:
    int pause_at;
    int resume_at;
    zv::Object* p_victim;
};

TEST_F(GameManagerTest, Run_PausedStepsReachOnlyUnpausableObjects_TheWorldStandsStill) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    auto* p_victim = new StepProbe(-1);
    // Pauses in step 2, marks the victim in step 3 and resumes in step 5. Both changes count
    // within their own step: p_held, created after the pauser, misses step 2 and receives step 5.
    new Pauser(2, 5, p_victim);
    // Ends the loop at step 7, which it can receive only once the pause is over.
    auto* p_held = new StepProbe(7);
    auto* p_running = new StepProbe(-1);
    p_running->setPausable(false);
    // Side by side, passing through each other.
    for (StepProbe* p_probe : {p_held, p_running, p_victim}) {
        p_probe->setSolidness(zv::SPECTRAL);
        p_probe->setVelocity(zv::Vector(1, 0));
    }
    const zv::Vector start = p_held->getPosition();

    GameManager::getInstance().run();
    // Steps 2 to 4 are held from the pausable probe; every step runs.
    EXPECT_EQ((std::vector<int>{0, 1, 5, 6, 7}), p_held->steps);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), p_running->steps);
    // Steps 0 to 7 make eight, so the count goes on through the pause.
    EXPECT_EQ(8, GameManager::getInstance().getStepCount());
    // The world stood still for all three steps, and the victim marked in
    // the pause went when the game went on.
    EXPECT_EQ(start + zv::Vector(5, 0), p_held->getPosition());
    // Eight steps less three paused ones leave five moves of one cell. This probe received all
    // eight step events and yet moved only five times: being unpausable concerns events, not
    // movement.
    EXPECT_EQ(start + zv::Vector(5, 0), p_running->getPosition());
    // Four objects were made; the pauser, p_held and p_running remain. p_victim is gone by now and
    // must not be used here.
    EXPECT_EQ(3, WorldManager::getInstance().getAllObjects(true).getCount());
    // Drawing went on during the pause, in steps that p_held did not receive.
    EXPECT_EQ(8, p_held->draws);
    EXPECT_FALSE(GameManager::getInstance().isPaused());
}

TEST_F(GameManagerTest, Run_FrameTimeZeroNeverFallsBehind) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    auto* probe = new StepProbe(49);
    GameManager::getInstance().run();
    EXPECT_EQ(50u, probe->steps.size());
    // Any step takes longer than 0 ms, so a plain comparison with the frame time would report all
    // fifty.
    EXPECT_EQ(0, countStartingWith(CANT_KEEP_UP));
}

TEST_F(GameManagerTest, Run_OverrunningStepsAfterTheFirstAreReported) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:1,\n"));
    auto* probe = new StepProbe(3);
    // Sleeping 2 ms in a frame of 1 ms makes each step overrun, however fast the machine is.
    probe->busy_milliseconds = 2;
    // The log sums up equal lines that come within a second, and two overruns may well have the
    // same split time. The count below needs each of them written out.
    zv::test::writeEveryRepeat();
    GameManager::getInstance().run();
    // TearDown() does not reset the log's clock, so it is put back here.
    zv::LogManager::getInstance().setClock(nullptr);
    // Every step overruns; the first is never reported.
    EXPECT_EQ(3, countStartingWith(CANT_KEEP_UP + "1 ms, split "));
}

TEST_F(GameManagerTest, StartUp_RefusedSettingsAreShownOnTheTerminalAndCopiedIntoTheLog) {
    // Entry i belongs to entry i of the settings below, so the two lists have to keep the same
    // order and length.
    const std::vector<std::string> warnings = {
        "loadConfig(): Warning! frame_time 'abc' is not a number, keeping 33",
        "loadConfig(): Warning! frame_time must be 0 to 10000, keeping 33",
        "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2",
        "loadConfig(): Warning! font_scale must be above 0 and at most 10, keeping 2",
        "loadConfig(): Warning! window_horizontal_pixels must be 1 to 8192, keeping 1024",
        "loadConfig(): Warning! window_vertical_pixels must be 1 to 8192, keeping 768",
        "loadConfig(): Warning! window_horizontal_chars must be 1 to 8192, keeping 80",
        "loadConfig(): Warning! window_vertical_chars 'many' is not a number, keeping 24",
    };
    // Each setting in turn, through the real start-up: the last one of a key wins.
    const char* settings[] = {
        "frame_time:abc,",
        "frame_time:2147483647,",
        "font_scale:1e30,",
        "font_scale:300,",
        "window_horizontal_pixels:100000,",
        "window_vertical_pixels:65536,",
        "window_horizontal_chars:0,",
        "window_vertical_chars:many,",
    };
    for (std::size_t i = 0; i < std::size(settings); i++) {
        SCOPED_TRACE(settings[i]);
        testing::internal::CaptureStderr();
        const int started = startGame(std::string("headless:true,\n") + settings[i] + "\n");
        // Written once start-up is over, to show that the log no longer copies its lines to the
        // terminal by then.
        LogManager::getInstance().writeLog("after start-up");
        const std::string terminal = testing::internal::GetCapturedStderr();
        // Checked only after the captured text is fetched, because a failed assertion returns at
        // once and would leave standard error captured.
        ASSERT_EQ(0, started);

        // The blank before and the line feed after pin the whole message behind the time and step
        // column.
        EXPECT_NE(std::string::npos, terminal.find(" " + warnings[i] + "\n")) << terminal;
        EXPECT_EQ(std::string::npos, terminal.find("after start-up")) << terminal;
        expectInOrder(messages(), {"** Game engine started **", RULE, warnings[i]});
        zv::Config& config = zv::Config::getInstance();
        // All six values are compared on each turn, so refusing one setting must not disturb the
        // others either.
        EXPECT_EQ(33, config.getFrameTime());
        EXPECT_EQ(2.0f, config.getFontScale());
        EXPECT_EQ(1024, config.getWindowHorizontalPixels());
        EXPECT_EQ(768, config.getWindowVerticalPixels());
        EXPECT_EQ(80, config.getWindowHorizontalChars());
        EXPECT_EQ(24, config.getWindowVerticalChars());
        GameManager::getInstance().shutDown();
        config.reset();
    }
}

TEST_F(GameManagerTest, StartUp_FailureIsShownOnTheTerminal_UnstartedManagersWarnAtLevel1) {
    // A manager that will not start: it is started already.
    zv::ResourceManager& resources = zv::ResourceManager::getInstance();
    ASSERT_EQ(0, resources.startUp());
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, startGame("headless:true,\n", 1));
    const std::string terminal = testing::internal::GetCapturedStderr();
    // Called although the start failed, because the managers before the refused one are running.
    // The world manager comes after it and was not reached, so shutting it down draws the warning
    // expected below.
    GameManager::getInstance().shutDown();

    const std::string refusal =
        "ResourceManager::startup(): Warning! ResourceManager already started.";
    EXPECT_NE(std::string::npos, terminal.find(" " + refusal + "\n")) << terminal;
    EXPECT_NE(std::string::npos, terminal.find(" Error starting resource manager!\n")) << terminal;
    // The terminal gets the errors, but not the banner and the settings, which belong to the log.
    EXPECT_EQ(std::string::npos, terminal.find("Zorvane configuration")) << terminal;
    expectInOrder(messages(), {refusal, "Error starting resource manager!",
                               "Manager::shutDown(): Warning! WorldManager not started.",
                               "** Game engine stopped **"});
    EXPECT_EQ(0, countStartingWith("WorldManager not started!"));
}

TEST_F(GameManagerTest, Run_StopSignalEndsTheLoopAndEveryLaterOne) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:0,\n"));
    // Step 100 is a way out only: the loop would still end if the signal went unheeded.
    auto* probe = new StepProbe(100);
    probe->signal_at_step = 2;
    GameManager::getInstance().run();
    // The step in which it came is finished.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), probe->steps);
    EXPECT_EQ(3, probe->draws);

    // As when the splash screen's loop ends and the game's begins.
    GameManager::getInstance().run();
    // Still three: the second run found the stop request set and gave the probe no further step.
    EXPECT_EQ(3u, probe->steps.size());
    EXPECT_EQ(
        2, countStartingWith("GameManager::run(): Note! Stop signal received. Setting game over."));
}

TEST_F(GameManagerTest, Run_StopSignalCutsTheFrameSleepShort) {
    ASSERT_EQ(0, startGame("headless:true,\nframe_time:10000,\n"));
    new StepProbe(100);
    // Taken here on the thread that will run the loop; inside the lambda pthread_self() would name
    // the signalling thread.
    const pthread_t loop_thread = pthread_self();
    std::thread signaller([loop_thread] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Aimed at the loop's thread, so that it is the one whose sleep the signal interrupts.
        pthread_kill(loop_thread, SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    GameManager::getInstance().run();
    const auto took = std::chrono::steady_clock::now() - start;
    // A thread still joinable when it is destroyed terminates the program, so it is joined before
    // the assertion.
    signaller.join();
    // One frame of ten seconds would have run on.
    EXPECT_LT(took, std::chrono::seconds(8));
}

TEST(ClockTest, SplitKeepsTheMarkAndDeltaMovesIt) {
    // Read before the clock exists, so nothing the clock measures can be longer than the time
    // since t0.
    const int64_t t0 = zv::platform::nowMicroseconds();
    zv::Clock clock;
    zv::platform::sleepMilliseconds(2);
    const int first_split = clock.split();
    const int second_split = clock.split();
    // The times are in microseconds, so the sleep of 2 ms gives at least 2000.
    EXPECT_GE(first_split, 2000);
    EXPECT_GE(second_split, first_split);

    const int64_t t1 = zv::platform::nowMicroseconds();
    const int delta = clock.delta();
    const int64_t t2 = zv::platform::nowMicroseconds();
    // Still measured from the construction of the clock, since the two splits left the mark where
    // it was.
    EXPECT_GE(delta, second_split);
    EXPECT_LE(delta, t2 - t0);
    // The mark now lies between t1 and t2.
    const int after_delta = clock.split();
    // Had delta() left the mark in place, this split would include the 2 ms sleep and be longer
    // than the time since t1.
    EXPECT_LE(after_delta, zv::platform::nowMicroseconds() - t1);
}

} // namespace
