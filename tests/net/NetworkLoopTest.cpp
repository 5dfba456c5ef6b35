// The game loop's network step, driven by steps: frame time 0, and a probe
// that ends the loop.

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/text/Config.h"
#include "net/NetFixture.h"
#include "support/LogCapture.h"
#include "support/TempFile.h"

using zv::GameManager;
using zv::NetworkManager;
using zv::test::TempFile;
using namespace zv::test::net;

namespace {

const std::string RESIDUAL = "GameManager::run(): Warning! Residual network data.";

// Ends the loop once it has heard enough events with one label (in the
// iteration that brought the last of them), or after max_steps steps so
// that a fault cannot hang the test. Lives in the world, which deletes it
// at shut-down.
class Ender : public Probe {
  public:
    Ender(int label, int wanted) : label(label), wanted(wanted) {
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            if (++steps >= max_steps) GameManager::getInstance().setGameOver();
            return 1;
        }
        Probe::eventHandler(p_e);
        if (static_cast<const zv::EventNetwork*>(p_e)->getLabel() == zv::DATA)
            data_steps.push_back(steps);
        if (heardOf(label) >= wanted) GameManager::getInstance().setGameOver();
        return 1;
    }

    // The step in which each DATA event came.
    std::vector<int> data_steps;

    int label;
    int wanted;
    int steps = 0;
    int max_steps = 5000;
};

class NetworkLoopTest : public testing::Test {
  protected:
    void startGame(const std::string& settings) {
        config_file = std::make_unique<TempFile>("headless:true,\n" + settings);
        setenv("ZORVANE_CONFIG", config_file->path().c_str(), 1);
        setenv("ZORVANE_LOG", log_file.path().c_str(), 1);
        zv::LogManager::getInstance().setLogLevel(1);
        zv::LogManager::getInstance().setFlush(true);
        ASSERT_EQ(0, GameManager::getInstance().startUp());
    }

    void TearDown() override {
        if (GameManager::getInstance().isStarted()) GameManager::getInstance().shutDown();
        network.closeServer();
        zv::LogManager::getInstance().setLogLevel(0);
        zv::LogManager::getInstance().setFlush(false);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        zv::Config::getInstance().reset();
    }

    int count(const std::string& message) const {
        int found = 0;
        std::istringstream lines(log_file.read());
        for (std::string line; std::getline(lines, line);)
            found += zv::test::messageOf(line) == message;
        return found;
    }

    std::string messages() const {
        std::string all;
        std::istringstream lines(log_file.read());
        for (std::string line; std::getline(lines, line);)
            all += zv::test::messageOf(line) + "\n";
        return all;
    }

    TempFile log_file{"", ".log"};
    std::unique_ptr<TempFile> config_file;
    NetworkManager& network = NetworkManager::getInstance();
};

TEST_F(NetworkLoopTest, NetworkingOn_StartsAfterInputAndStopsBeforeIt) {
    startGame("networking:true,\n");
    EXPECT_TRUE(network.isStarted());
    GameManager::getInstance().shutDown();
    EXPECT_FALSE(network.isStarted());
    const std::string all = messages();
    EXPECT_NE(std::string::npos, all.find("Input manager started.\nNetwork manager started.\n"
                                          "Resource manager started.\n"));
    EXPECT_NE(std::string::npos, all.find("Resource manager stopped\nNetwork manager stopped\n"
                                          "Input manager stopped\n"));
}

TEST_F(NetworkLoopTest, NetworkingOff_LeavesTheManagerAlone) {
    startGame("frame_time:0,\n");
    (new Ender(zv::DATA, 1))->max_steps = 3; // the world owns it
    GameManager::getInstance().run();
    GameManager::getInstance().shutDown();
    EXPECT_FALSE(network.isStarted());
    EXPECT_EQ(0, count("Network manager started."));
    EXPECT_EQ(0, count("Network manager stopped"));
}

// Nobody takes the message: every frame announces it again, once, and
// nothing is left over that would be worth a warning.
TEST_F(NetworkLoopTest, Loop_AnnouncesAnUntakenMessageOncePerFrame) {
    startGame("networking:true,\nframe_time:5,\n");
    ASSERT_EQ(0, network.setServer("0"));
    Peer peer(network.getServerPort());
    peer.write(message("unread"));
    Ender& ender = *new Ender(zv::DATA, 3); // the world owns it
    GameManager::getInstance().run();
    ASSERT_GE(ender.heard.size(), 4u);
    EXPECT_EQ((Heard{zv::ACCEPT, 0, 0}), ender.heard[0]);
    EXPECT_EQ(std::vector<Heard>(3, {zv::DATA, 0, 10}),
              std::vector<Heard>(ender.heard.begin() + 1, ender.heard.end()));
    const std::vector<int> steps = ender.data_steps;
    EXPECT_EQ(steps.size(), std::set<int>(steps.begin(), steps.end()).size());
    EXPECT_EQ(0, count(RESIDUAL));
}

// With no time to spare (frame time 0) one message a frame is announced:
// the warning comes while whole messages are left, and only then.
TEST_F(NetworkLoopTest, Loop_WarnsOfResidualDataOnlyWhileMessagesAreLeft) {
    startGame("networking:true,\nframe_time:0,\n");
    ASSERT_EQ(0, network.setServer("0"));
    Peer peer(network.getServerPort());
    peer.write(message("one") + message("two") + message("three"));
    Ender& ender = *new Ender(zv::DATA, 3); // the world owns it
    ender.take = true;
    GameManager::getInstance().run();
    EXPECT_EQ(std::vector<std::string>({"one", "two", "three"}), ender.bodies);
    EXPECT_EQ(2, count(RESIDUAL));
}

TEST_F(NetworkLoopTest, Loop_DeliversTakenMessagesOnceEachAndNoticesTheHangUp) {
    startGame("networking:true,\nframe_time:2,\nmessage_timeout:20,\n");
    ASSERT_EQ(0, network.setServer("0"));
    Peer peer(network.getServerPort());
    peer.write(message("first") + message("second"));
    Ender& ender = *new Ender(zv::DATA, 2); // the world owns it
    ender.take = true;
    GameManager::getInstance().run();
    EXPECT_EQ(std::vector<std::string>({"first", "second"}), ender.bodies);
    EXPECT_EQ(2, ender.heardOf(zv::DATA));

    peer.hangUp();
    ender.label = zv::CLOSE;
    ender.wanted = 1;
    ender.steps = 0;
    GameManager::getInstance().run();
    EXPECT_EQ(0, network.getNumConnections());
    EXPECT_EQ((Heard{zv::CLOSE, 0, 0}), ender.heard.back());
    EXPECT_EQ(2, ender.heardOf(zv::DATA));
}

// connect() returns at once: the loop steps on while the connection waits
// for an answer, and closes it at its time limit.
TEST_F(NetworkLoopTest, Loop_StepsOnWhileAConnectGoesUnanswered) {
    startGame("networking:true,\nframe_time:10,\nconnect_timeout:100,\n");
    UnansweringPort nobody;
    ASSERT_EQ(0, network.connect("127.0.0.1", std::to_string(nobody.port)));
    Ender& ender = *new Ender(zv::CLOSE, 1); // the world owns it
    GameManager::getInstance().run();
    EXPECT_EQ(std::vector<Heard>({{zv::CLOSE, 0, 0}}), ender.heard);
    // About ten frames of 10 ms went by meanwhile.
    EXPECT_GE(ender.steps, 5);
    EXPECT_EQ(1, count("NetworkManager::connect(): Error! Cannot connect to 127.0.0.1 port " +
                       std::to_string(nobody.port) + ": timed out after 100 ms."));
}

} // namespace
