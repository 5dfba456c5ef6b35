// The network manager over a transport of the test's own: a network
// simulated in memory, where whole messages wait in a queue for each peer.
// Every call reaches the transport, the events it announces reach the
// objects interested, and a tap sees what the game is told.

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTap.h"
#include "engine/net/NetworkTransport.h"
#include "net/NetFixture.h"
#include "support/LogCapture.h"

using zv::NetworkManager;
using namespace zv::test::net;

namespace {

// Peers wait to be accepted; each accepted one has a queue of whole
// messages for the game, announced one a frame, and what the game sent it.
class SimulatedNetwork : public zv::NetworkTransport {
  public:
    struct SimulatedPeer {
        std::deque<std::string> to_game;
        std::vector<std::string> from_game;
    };

    int listen(const std::string&, const std::string&) override {
        listening = true;
        return 0;
    }
    void stopListening() override { listening = false; }
    bool isListening() const override { return listening; }
    int listeningPort() override { return listening ? 4242 : -1; }
    int connect(const std::string&, const std::string&) override { return -1; }
    int accept() override {
        if (waiting == 0) return -1;
        waiting--;
        peers.emplace_back();
        const int sock_index = connectionCount() - 1;
        NetworkManager::getInstance().deliver(zv::ACCEPT, sock_index, 0);
        return sock_index;
    }
    int serveFrame(int) override {
        while (accept() >= 0) {
        }
        for (int i = 0; i < connectionCount(); i++)
            serveOne(i);
        return 0;
    }
    int bytesWaiting(int sock_index) override {
        int bytes = 0;
        for (const std::string& body : peers[sock_index].to_game)
            bytes += static_cast<int>(body.size()) + zv::MESSAGE_HEADER_BYTES;
        return bytes;
    }
    int serveOne(int sock_index) override {
        if (peers[sock_index].to_game.empty()) return 0;
        const int length =
            static_cast<int>(peers[sock_index].to_game.front().size()) + zv::MESSAGE_HEADER_BYTES;
        NetworkManager::getInstance().deliver(zv::DATA, sock_index, length);
        return 1;
    }
    int send(int sock_index, const void* body, int bytes) override {
        peers[sock_index].from_game.emplace_back(static_cast<const char*>(body),
                                                 static_cast<std::size_t>(bytes));
        return 0;
    }
    int take(int sock_index, void* buffer, int size) override {
        std::deque<std::string>& queue = peers[sock_index].to_game;
        if (queue.empty()) return -1;
        const int bytes = static_cast<int>(queue.front().size());
        if (bytes > size) return bytes;
        queue.front().copy(static_cast<char*>(buffer), queue.front().size());
        queue.pop_front();
        return bytes;
    }
    int queuedBytes(int) override { return 0; }
    int connectionCount() const override { return static_cast<int>(peers.size()); }
    void close(int sock_index) override { peers.erase(peers.begin() + sock_index); }

    int waiting = 0;
    bool listening = false;
    std::vector<SimulatedPeer> peers;
};

// What the game was told, one line each, in order.
class TapLog : public zv::NetworkTap {
  public:
    void noteEvent(int label, int sock_index, int bytes) override {
        seen.push_back("event " + std::to_string(label) + " " + std::to_string(sock_index) + " " +
                       std::to_string(bytes));
    }
    void noteAnswer(int answer) override { seen.push_back("answer " + std::to_string(answer)); }
    void noteReceived(int answer, const void* body) override {
        std::string line = "received " + std::to_string(answer);
        if (answer > 0) line += " " + std::string(static_cast<const char*>(body), answer);
        seen.push_back(line);
    }

    std::vector<std::string> seen;
};

class NetworkTransportTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(0, network.startUp());
        network.setTransport(&simulated);
        network.setTap(&tap);
    }
    void TearDown() override {
        if (network.isStarted()) network.shutDown();
        network.setTap(nullptr);
        network.setTransport(nullptr);
    }

    zv::test::LogCapture log{15};
    NetworkManager& network = NetworkManager::getInstance();
    SimulatedNetwork simulated;
    TapLog tap;
};

TEST_F(NetworkTransportTest, EveryCallReachesTheTransport_AndTheTapSeesWhatTheGameIsTold) {
    ASSERT_EQ(0, network.setServer("0"));
    EXPECT_TRUE(network.isServer());
    EXPECT_EQ(4242, network.getServerPort());
    simulated.waiting = 1;
    Probe probe;
    probe.take = true;
    probe.answer = "ok";

    EXPECT_EQ(0, network.serveFrame(1000));
    EXPECT_EQ(1, network.getNumConnections());
    simulated.peers[0].to_game.push_back("hello");
    EXPECT_EQ(9, network.isData(0));
    EXPECT_EQ(0, network.serveFrame(1000));

    EXPECT_EQ(std::vector<Heard>({{zv::ACCEPT, 0, 0}, {zv::DATA, 0, 9}}), probe.heard);
    EXPECT_EQ(std::vector<std::string>({"hello"}), probe.bodies);
    EXPECT_EQ(std::vector<std::string>({"ok"}), simulated.peers[0].from_game);
    // The game's own close is no news to the tap.
    EXPECT_EQ(0, network.close(0));
    EXPECT_EQ(zv::CLOSE, probe.heard.back().label);
    const std::vector<std::string> seen = {
        "answer 0",         // setServer
        "answer 4242",      // getServerPort
        "event 0 0 0",      // the first frame's ACCEPT
        "answer 0",         //   and the frame's answer
        "answer 9",         // isData
        "event 3 0 9",      // the second frame's DATA
        "received 5 hello", //   the handler's receive
        "answer 0",         //   the handler's send
        "answer 0",         //   and the frame's answer
    };
    EXPECT_EQ(seen, tap.seen);

    // Unset, the connections are the sockets' again: none.
    network.setTransport(nullptr);
    EXPECT_FALSE(network.isServer());
    EXPECT_EQ(0, network.getNumConnections());
}

TEST_F(NetworkTransportTest, ABodyLargerThanTheBufferIsRefusedAndStays) {
    simulated.waiting = 1;
    ASSERT_EQ(0, network.accept());
    simulated.peers[0].to_game.push_back("hello");
    char small[4];
    EXPECT_EQ(-1, network.receive(0, small, sizeof small));
    EXPECT_TRUE(
        log.contains("NetworkManager::receive(): Error! 4 bytes of buffer for a body of 5 bytes."));
    EXPECT_EQ("received -1", tap.seen.back());
    EXPECT_EQ(1u, simulated.peers[0].to_game.size());
}

} // namespace
