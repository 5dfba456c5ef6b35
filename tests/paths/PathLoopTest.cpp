// Path finding inside the real game loop: started and stopped with the
// engine, given the rest of each frame, and an object that walks the path
// it was given to the end.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/paths/EventPath.h"
#include "engine/paths/PathManager.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "paths/PathsFixture.h"
#include "support/LogCapture.h"
#include "support/TempFile.h"

namespace zv::test::paths {
namespace {

// Walks at one cell a step once a path comes, and ends the loop when it has
// walked it to the end, or after max_steps.
class LoopWalker : public Object {
  public:
    LoopWalker(Vector where, int max_steps) : max_steps(max_steps) {
        setPosition(where);
        // Its path goes round the walls; as a SPECTRAL object it cuts their
        // corners on diagonal steps without being stopped.
        setSolidness(SPECTRAL);
        registerInterest(STEP_EVENT);
    }

    int eventHandler(const Event* p_e) override {
        if (p_e->getType() == STEP_EVENT) {
            steps++;
            if (got_path && !getFollowPath()) GameManager::getInstance().setGameOver();
            if (steps == max_steps) GameManager::getInstance().setGameOver();
            return 1;
        }
        if (p_e->getType() == PATH_EVENT) {
            got_path = static_cast<const EventPath*>(p_e)->getStatus() == PATH_FOUND;
            // Following the path steers; the speed is ours to give.
            setVelocity(Vector(1, 0));
        }
        return Object::eventHandler(p_e);
    }

    int max_steps;
    int steps = 0;
    bool got_path = false;
};

class PathLoopTest : public testing::Test {
  protected:
    int startGame(const std::string& settings) {
        config = std::make_unique<TempFile>(settings);
        setenv("ZORVANE_CONFIG", config->path().c_str(), 1);
        setenv("ZORVANE_LOG", log_file.path().c_str(), 1);
        LogManager::getInstance().setLogLevel(1);
        LogManager::getInstance().setFlush(true);
        return GameManager::getInstance().startUp();
    }
    void TearDown() override {
        GameManager& game = GameManager::getInstance();
        if (game.isStarted()) game.shutDown();
        LogManager::getInstance().setLogLevel(0);
        LogManager::getInstance().setFlush(false);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
    }
    bool logged(const std::string& message) const {
        return log_file.read().find(" " + message + "\n") != std::string::npos;
    }

    std::unique_ptr<TempFile> config;
    TempFile log_file{"", ".log"};
};

TEST_F(PathLoopTest, Engine_StartsThePathManagerAfterTheWorldAndStopsItBefore) {
    ASSERT_EQ(startGame("headless:true,\nframe_time:33,\n"), 0);
    EXPECT_TRUE(PathManager::getInstance().isStarted());
    EXPECT_EQ(PathManager::getInstance().getMinCycleTime(), 3);
    GameManager::getInstance().shutDown();
    EXPECT_FALSE(PathManager::getInstance().isStarted());
    const std::string text = log_file.read();
    EXPECT_LT(text.find("World manager started."), text.find("Path manager started."));
    EXPECT_LT(text.find("Path manager stopped"), text.find("World manager stopped"));
}

TEST_F(PathLoopTest, ObjectWalksItsFoundPathToTheEndThroughTheLoop) {
    ASSERT_EQ(startGame("headless:true,\nframe_time:0,\n"), 0);
    // A wall across the middle with one gap at the bottom.
    for (int y = 0; y < 20; y++)
        new Wall(Vector(40, static_cast<float>(y)));
    auto* p_walker = new LoopWalker(Vector(10, 5), 2000);
    ASSERT_EQ(p_walker->findPath(Vector(70, 5)), 0);

    GameManager::getInstance().run();
    EXPECT_TRUE(p_walker->got_path);
    EXPECT_EQ(p_walker->getPosition(), Vector(70, 5));
    EXPECT_FALSE(p_walker->getFollowPath());
    EXPECT_EQ(PathManager::getInstance().getPathCount(), 0);
    EXPECT_LT(p_walker->steps, 2000);
}

} // namespace
} // namespace zv::test::paths
