#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/replay/Replay.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "net/NetFixture.h"
#include "support/TempFile.h"

using zv::GameManager;
using zv::NetworkManager;
using zv::Replay;
using zv::test::TempFile;
using zv::test::net::message;
using zv::test::net::Peer;

namespace {

const std::string GAME = "Relay";
constexpr int LAST_STEP = 20;

// What a session of the host saw: the cells its peer moved it, and the
// step at which it took the message "move:7;".
struct Heard {
    int moved = 0;
    int seven_at = -1;
};

// The host's one object: a peer's "move:N;" moves it N cells right and is
// answered "ok"; a connection accepted or closed moves it down. Its step
// handler plays the peer's part (live sessions only) and ends the game.
class Follower : public zv::Object {
  public:
    Follower(std::function<void(int)> new_peer_part, Heard& new_heard)
        : peer_part(std::move(new_peer_part)), heard(new_heard) {
        setType("Follower");
        setPosition(zv::Vector(10, 10));
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::NETWORK_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
            if (peer_part) peer_part(step);
            if (step == LAST_STEP) GameManager::getInstance().setGameOver();
            return 1;
        }
        const auto* p_net = static_cast<const zv::EventNetwork*>(p_e);
        if (p_net->getLabel() != zv::DATA) {
            setPosition(getPosition() + zv::Vector(0, 1));
            return 1;
        }
        NetworkManager& network = NetworkManager::getInstance();
        char body[64] = {};
        if (network.receive(p_net->getSocketIndex(), body, sizeof body - 1) < 0) return 1;
        const int cells = std::atoi(body + 5);
        if (cells == 7) heard.seven_at = GameManager::getInstance().getStepCount();
        heard.moved += cells;
        setPosition(getPosition() + zv::Vector(static_cast<float>(cells), 0));
        network.send(p_net->getSocketIndex(), "ok", 2);
        return 1;
    }

  private:
    std::function<void(int)> peer_part;
    Heard& heard;
};

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class NetworkReplayTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("ZORVANE_CONFIG", config.path().c_str(), 1);
        setenv("ZORVANE_LOG", log.path().c_str(), 1);
        zv::LogManager::getInstance().setFlush(true);
    }

    void TearDown() override {
        if (GameManager::getInstance().isStarted()) GameManager::getInstance().shutDown();
        // The listening socket outlives the manager's shut-down.
        NetworkManager::getInstance().closeServer();
        Replay::getInstance().reset();
        zv::LogManager::getInstance().setFlush(false);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        zv::Config::getInstance().reset();
    }

    // One session of the host on a port the system picks; its exit code.
    int playHost(const std::function<void(int, int)>& peer_part, Heard& heard) {
        if (GameManager::getInstance().startUp() != 0) return -1;
        NetworkManager& network = NetworkManager::getInstance();
        EXPECT_EQ(0, network.setServer("0"));
        const int port = network.getServerPort();
        std::function<void(int)> part;
        if (peer_part) part = [&peer_part, port](int step) { peer_part(step, port); };
        new Follower(part, heard);
        GameManager::getInstance().run();
        GameManager::getInstance().shutDown();
        return Replay::getInstance().getExitCode();
    }

    // A peer connects, says three things over two steps, hears the answers
    // and hangs up.
    int recordHost(Heard& heard) {
        EXPECT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
        std::unique_ptr<Peer> peer;
        const auto peer_part = [&peer](int step, int port) {
            if (step == 2) peer = std::make_unique<Peer>(port);
            if (step == 5) peer->write(message("move:7;"));
            if (step == 9) peer->write(message("move:2;") + message("move:5;"));
            if (step == 12) {
                EXPECT_EQ(message("ok"), peer->read(6));
                peer->hangUp();
            }
        };
        return playHost(peer_part, heard);
    }

    int replayHost(Heard& heard) {
        zv::Config::getInstance().reset();
        if (Replay::getInstance().play(recording.path(), GAME, true) != 0)
            return Replay::getInstance().getExitCode();
        return playHost(nullptr, heard);
    }

    bool logMentions(const std::string& fragment) const {
        return log.read().find(fragment) != std::string::npos;
    }

    TempFile config{"headless:true,frame_time:0,random_seed:0,networking:true,"};
    TempFile log{"", ".log"};
    TempFile recording{"", ".zvr"};
};

TEST_F(NetworkReplayTest, ANetworkedSessionReplaysWithNoPeer) {
    Heard live;
    ASSERT_EQ(0, recordHost(live));
    ASSERT_EQ(14, live.moved) << log.read();

    Heard replayed;
    EXPECT_EQ(0, replayHost(replayed));
    EXPECT_TRUE(logMentions("All 21 steps equal the recording.")) << log.read();
    EXPECT_EQ(14, replayed.moved) << "the recorded messages were taken";
    EXPECT_EQ(live.seven_at, replayed.seven_at);
    EXPECT_FALSE(logMentions("holds no answer")) << log.read();
}

TEST_F(NetworkReplayTest, AChangedMessageIsADifferenceAtItsStep) {
    Heard live;
    ASSERT_EQ(0, recordHost(live));
    std::string bytes = readBytes(recording.path());
    const std::size_t seven = bytes.find("move:7;");
    ASSERT_NE(std::string::npos, seven);
    bytes[seven + 5] = '3';
    std::ofstream(recording.path(), std::ios::binary) << bytes;

    Heard replayed;
    EXPECT_EQ(1, replayHost(replayed));
    EXPECT_TRUE(
        logMentions("Step " + std::to_string(live.seven_at) + " differs from the recording."))
        << log.read();
    EXPECT_TRUE(logMentions("(Follower): pos-x recorded ")) << log.read();
}

} // namespace
