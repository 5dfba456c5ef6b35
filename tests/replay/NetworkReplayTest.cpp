/*
 * Records short networked games against a scripted peer, then replays them with no peer, so that
 * what the game hears the second time has to come from the recording. A session goes through
 * playGame(): start-up, opening the network, one Follower, the run, the shut-down. Follower turns
 * what it hears into moves, so a message or connection that is lost or changed shows as a
 * differing position. The peer's part runs inside Follower's step handler, which ties its writes
 * to step numbers. Recording comes first in a test, as replayGame() reads the file it leaves.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/detail/PlatformSockets.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/replay/Replay.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "net/NetFixture.h"
#include "replay/ReplayFixture.h"

using zv::GameManager;
using zv::NetworkManager;
using zv::Replay;
using zv::test::readBytes;
using zv::test::writeBytes;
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

// The game's one object: a peer's "move:N;" moves it N cells right and is
// answered "ok"; a connection accepted, made or closed moves it down by one
// and the connections held. Once it has moved hang_up_at cells it closes
// the connection itself. Its step handler plays the peer's part (live
// sessions only) and ends the game.
class Follower : public zv::Object {
  public:
    Follower(std::function<void(int)> new_peer_part, Heard& new_heard, int new_hang_up_at)
        : peer_part(std::move(new_peer_part)), heard(new_heard), hang_up_at(new_hang_up_at) {
        setType("Follower");
        setPosition(zv::Vector(10, 10));
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::NETWORK_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
            if (peer_part) peer_part(step);
            // Steps count from 0, so ending at step 20 makes the 21 steps the tests look for in
            // the log.
            if (step == LAST_STEP) GameManager::getInstance().setGameOver();
            return 1;
        }
        // Only two interests are registered, so an event that is not a step is a network event and
        // the cast holds.
        const auto* p_net = static_cast<const zv::EventNetwork*>(p_e);
        NetworkManager& network = NetworkManager::getInstance();
        if (p_net->getLabel() != zv::DATA) {
            const int connections = network.getNumConnections();
            // The number of connections goes into the position and is compared with it: with one
            // held the object moves down 2, with none 1.
            setPosition(getPosition() + zv::Vector(0, static_cast<float>(1 + connections)));
            return 1;
        }
        char body[64] = {};
        // One byte less than the buffer is offered, so the last zero stays and ends the text for
        // atoi().
        if (network.receive(p_net->getSocketIndex(), body, sizeof body - 1) < 0) return 1;
        // Skips the five characters of "move:"; atoi() stops at the semicolon, so "move:7;" gives
        // 7.
        const int cells = std::atoi(body + 5);
        if (cells == 7) heard.seven_at = GameManager::getInstance().getStepCount();
        heard.moved += cells;
        setPosition(getPosition() + zv::Vector(static_cast<float>(cells), 0));
        network.send(p_net->getSocketIndex(), "ok", 2);
        // The default of 1000 is out of reach for the host's 14 cells; the client test passes 10
        // and gets there with 4 + 6.
        if (heard.moved >= hang_up_at) network.close(p_net->getSocketIndex());
        return 1;
    }

  private:
    std::function<void(int)> peer_part;
    Heard& heard;
    int hang_up_at;
};

// Says "bye" on the first connection as the world deletes it, after the
// game and its recording or replay have ended; the answer is kept.
class Farewell : public zv::Object {
  public:
    explicit Farewell(int& new_answer) : answer(new_answer) { setType("Farewell"); }
    ~Farewell() override {
        NetworkManager& network = NetworkManager::getInstance();
        // Without a connection the caller's starting value stays, and its check for 0 fails. The
        // int referred to must outlive the world's objects, so the test keeps it outside the
        // session.
        if (network.getNumConnections() > 0) answer = network.send(0, "bye", 3);
    }

  private:
    int& answer;
};

// A peer's part in a session, by step.
using PeerPart = std::function<void(int step)>;

class NetworkReplayTest : public zv::test::ReplayFixture {
  protected:
    NetworkReplayTest()
        : ReplayFixture("headless:true,frame_time:0,random_seed:0,networking:true,") {}

    // One session of the game after open_network(); its exit code.
    int playGame(const std::function<void()>& open_network, const PeerPart& peer_part, Heard& heard,
                 int hang_up_at = 1000) {
        // Sets a failed start-up apart from the exit codes 0 and 1 that the tests expect of a
        // session.
        if (GameManager::getInstance().startUp() != 0) return -1;
        open_network();
        new Follower(peer_part, heard, hang_up_at);
        GameManager::getInstance().run();
        GameManager::getInstance().shutDown();
        // Read after shutDown(), since how the game ended still counts towards the result.
        return Replay::getInstance().getExitCode();
    }

    // A host on a port the system picks.
    void listen() {
        NetworkManager& network = NetworkManager::getInstance();
        EXPECT_EQ(0, network.setServer("0"));
        port = network.getServerPort();
    }

    // A peer connects, says three things over two steps, hears the answers
    // and hangs up.
    int recordHost(Heard& heard) {
        EXPECT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
        std::unique_ptr<Peer> peer;
        // Captures the peer by reference: it lives in recordHost(), which outlasts the run.
        const auto peer_part = [this, &peer](int step) {
            if (step == 2) peer = std::make_unique<Peer>(port);
            if (step == 5) peer->write(message("move:7;"));
            // Two messages in one write, which the game must still take apart as 2 and 5.
            if (step == 9) peer->write(message("move:2;") + message("move:5;"));
            if (step == 12) {
                // Six bytes are the first answer alone, the two letters of "ok" and four of
                // framing; the other answers are left unread.
                EXPECT_EQ(message("ok"), peer->read(6));
                peer->hangUp();
            }
        };
        return playGame([this] { listen(); }, peer_part, heard);
    }

    int replayGame(const std::function<void()>& open_network, Heard& heard, int hang_up_at = 1000) {
        // The order matters: a clean configuration, then play(), and only then the start-up in
        // playGame(). A recording that is refused ends here with its exit code, and no game runs.
        zv::Config::getInstance().reset();
        if (Replay::getInstance().play(recording.path(), GAME, true) != 0)
            return Replay::getInstance().getExitCode();
        return playGame(open_network, nullptr, heard, hang_up_at);
    }

    int port = -1;
};

TEST_F(NetworkReplayTest, ANetworkedSessionReplaysWithNoPeer) {
    Heard live;
    ASSERT_EQ(0, recordHost(live));
    // 7 + 2 + 5: all three messages were taken, so the replay has something to prove.
    ASSERT_EQ(14, live.moved) << log.read();

    Heard replayed;
    EXPECT_EQ(0, replayGame([this] { listen(); }, replayed));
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
    // Index 5 is the digit after "move:". One character replaces another, so the sizes stored in
    // the recording still hold and only the content differs.
    bytes[seven + 5] = '3';
    writeBytes(recording.path(), bytes);

    Heard replayed;
    EXPECT_EQ(1, replayGame([this] { listen(); }, replayed));
    // The step comes from the live session: the replayed Follower hears 3, not 7, so its own
    // seven_at stays -1.
    EXPECT_TRUE(
        logMentions("Step " + std::to_string(live.seven_at) + " differs from the recording."))
        << log.read();
    EXPECT_TRUE(logMentions("(Follower): pos-x recorded ")) << log.read();
}

TEST_F(NetworkReplayTest, AClientSessionThatClosesItselfReplaysWithNoServer) {
    const int listener = zv::platform::listenOn("127.0.0.1", "0");
    const std::string server_port = std::to_string(zv::platform::localPort(listener));
    // The system completes the connection from the listener's backlog, so this succeeds before the
    // server accepts at step 3. In the replay it runs again with the listener closed and must
    // still answer 0.
    const auto connect = [&server_port] {
        EXPECT_EQ(0, NetworkManager::getInstance().connect("127.0.0.1", server_port));
    };
    int server = -1;
    const auto server_part = [listener, &server](int step) {
        if (step == 3) server = zv::platform::acceptOn(listener);
        // Built at each step but sent at steps 3 and 6 only: 4 cells, then 6, which reaches the
        // limit of 10 and makes the game close the connection.
        const std::string says = step == 3 ? message("move:4;") : message("move:6;");
        if (step == 3 || step == 6) send(server, says.data(), says.size(), MSG_NOSIGNAL);
    };
    ASSERT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
    Heard live;
    ASSERT_EQ(0, playGame(connect, server_part, live, 10));
    ::close(server);
    // Closed before the replay, so that nobody can answer on that port.
    zv::platform::closeSocket(listener);
    ASSERT_EQ(10, live.moved) << log.read();

    Heard replayed;
    EXPECT_EQ(0, replayGame(connect, replayed, 10));
    EXPECT_TRUE(logMentions("All 21 steps equal the recording.")) << log.read();
    EXPECT_EQ(10, replayed.moved);
}

TEST_F(NetworkReplayTest, AFarewellSentAsTheWorldEndsGoesNowhereInTheReplay) {
    const int listener = zv::platform::listenOn("127.0.0.1", "0");
    const std::string server_port = std::to_string(zv::platform::localPort(listener));
    int server = -1;
    const auto server_part = [listener, &server](int step) {
        if (step == 3) server = zv::platform::acceptOn(listener);
    };
    int answer = -2;
    const auto connectAndWave = [&server_port, &answer] {
        EXPECT_EQ(0, NetworkManager::getInstance().connect("127.0.0.1", server_port));
        new Farewell(answer);
    };
    ASSERT_EQ(0, Replay::getInstance().record(recording.path(), GAME));
    Heard live;
    ASSERT_EQ(0, playGame(connectAndWave, server_part, live));
    ::close(server);
    zv::platform::closeSocket(listener);
    ASSERT_EQ(0, answer) << log.read();

    // Put back to -2, or the 0 of the live session would pass for the replay's answer.
    answer = -2;
    Heard replayed;
    EXPECT_EQ(0, replayGame(connectAndWave, replayed));
    EXPECT_TRUE(logMentions("All 21 steps equal the recording.")) << log.read();
    EXPECT_EQ(0, answer) << "the replayed connection took the farewell";
    EXPECT_FALSE(logMentions("NetworkManager::send(): Error")) << log.read();
    EXPECT_FALSE(logMentions("holds no answer")) << log.read();
}

} // namespace
