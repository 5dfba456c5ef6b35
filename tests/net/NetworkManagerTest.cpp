/*
 * Drives the network manager over real loopback sockets, mostly one call at a time, with test
 * peers at the other end. A message on the wire is a 4-byte header followed by the body, and the
 * length in the header counts the header itself, so "hi" travels as 6 bytes. Accepting, serving
 * and closing raise events that a Probe records, and with take set it also collects the bodies.
 * Because bytes arrive at no fixed moment, tests first wait for a byte count or serve until a
 * condition holds, and only then check results. The manager is a singleton, so the fixture must
 * put its limit, listening socket and settings back after each test.
 */
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogManager.h"
#include "engine/core/detail/PlatformSockets.h"
#include "engine/text/Config.h"
#include "net/NetFixture.h"
#include "support/LogCapture.h"

using zv::NetworkManager;
using namespace zv::test::net;

namespace {

// The 1 in the text is the socket limit that TearDown puts back, so this line matches only in
// tests that leave the limit alone.
const std::string AT_LIMIT = "NetworkManager::accept(): Warning! accept() connection, but at "
                             "limit (1).";

// A started manager listening on a port of the system's choosing, and the
// log at level 1 so that connection lines show.
class NetworkManagerTest : public testing::Test {
  protected:
    // Start-up has to come first, since setServer() refuses to work on a manager that is not
    // started. The port can be read only once the socket listens. A failed assertion here makes
    // gtest skip the test body.
    void SetUp() override {
        ASSERT_EQ(0, network.startUp());
        ASSERT_EQ(0, network.setServer("0"));
        port = network.getServerPort();
        ASSERT_GT(port, 0);
    }

    // Some tests shut the manager down themselves, hence the check. The listening socket survives
    // a shut-down and needs its own close, or the next SetUp would be refused with "Already a
    // server". The limit and the settings live in singletons and would otherwise carry over into
    // the next test.
    void TearDown() override {
        if (network.isStarted()) network.shutDown();
        network.closeServer();
        network.setMaxSockets(1);
        zv::Config::getInstance().reset();
    }

    // A new peer, accepted: its socket index.
    int connectPeer(std::vector<std::unique_ptr<Peer>>& peers) {
        // The caller's vector owns the peer and so decides how long its end of the connection
        // stays open. Indices follow the number of open connections: the first peer gets 0, the
        // next 1. Callers assert the index they expect, which also catches a refused connection
        // (-1).
        peers.push_back(std::make_unique<Peer>(port));
        EXPECT_TRUE(peers.back()->connected);
        return acceptPeer();
    }

    // Built with the fixture, before SetUp runs, so the lines logged by startUp() and setServer()
    // are captured too.
    zv::test::LogCapture log{15};
    NetworkManager& network = NetworkManager::getInstance();
    int port = 0;
};

// SetUp has already started the manager, so the call here is the second one. It is refused with -1
// and leaves the manager running, which the later shut-down relies on.
TEST_F(NetworkManagerTest, StartUp_TwiceWarnsAndShutDownLogs) {
    EXPECT_EQ(-1, network.startUp());
    EXPECT_TRUE(
        log.contains("NetworkManager::startup(): Warning! NetworkManager already started."));
    EXPECT_TRUE(log.contains("NetworkManager::startUp(): successfully started."));
    network.shutDown();
    EXPECT_TRUE(log.contains("NetworkManager::shutDown(): successfully stopped."));
    // The listening socket outlives the shut-down.
    EXPECT_TRUE(network.isServer());
}

TEST_F(NetworkManagerTest, IsValid_AcceptsTheFourNetworkTypes) {
    for (const std::string type :
         {"zv-network", "zv-custom-network", "zv-keyboard-network", "zv-mouse-network"})
        EXPECT_TRUE(network.isValid(type)) << type;
    EXPECT_FALSE(network.isValid("zv-step"));
    EXPECT_TRUE(log.contains("NetworkManager::isValid(): Error! NetworkManager does not handle "
                             "zv-step."));
}

// The label 7 is replaced and logged rather than kept, so a listener reading the label gets
// UNDEFINED_NETWORK_LABEL. An event built from a label alone carries index -1, which no connection
// has, and 0 bytes.
TEST_F(NetworkManagerTest, EventNetwork_UndefinedLabelIsLoggedAndStoredAsUndefined) {
    const zv::EventNetwork bad(7);
    EXPECT_EQ(zv::UNDEFINED_NETWORK_LABEL, bad.getLabel());
    EXPECT_TRUE(log.contains("EventNetwork::setLabel(): Undefined type (7)."));
    const zv::EventNetwork data(zv::DATA);
    EXPECT_EQ("zv-network", data.getType());
    EXPECT_EQ(zv::DATA, data.getLabel());
    EXPECT_EQ(-1, data.getSocketIndex());
    EXPECT_EQ(0, data.getBytes());
}

// The result -2 sets this case apart from -1, which accept() gives both when nobody waits and when
// the limit is reached.
TEST_F(NetworkManagerTest, Accept_NotAServerIsAnError) {
    network.closeServer();
    EXPECT_FALSE(network.isServer());
    EXPECT_EQ(-2, network.accept());
    EXPECT_TRUE(log.contains("NetworkManager::accept(): Error! Not setup as server."));
}

TEST_F(NetworkManagerTest, Accept_NobodyWaitingDoesNotBlock) {
    EXPECT_EQ(-1, network.accept());
    EXPECT_TRUE(log.contains("NetworkManager::accept(): No new connection. Not blocking."));
}

// The limit is 1 here, so the second peer must be turned away without disturbing the first.
TEST_F(NetworkManagerTest, Accept_AtTheLimitClosesTheNewcomerAndKeepsTheFirst) {
    Probe probe;
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    EXPECT_TRUE(log.contains("NetworkManager::accept(): New connection."));

    Peer second(port);
    // accept() returns -1 both when the newcomer has not shown up yet and when it was refused, so
    // only the log line tells the two apart. The loop gives up after 2000 tries of about 1 ms
    // each, so a failure ends the wait instead of hanging.
    for (int tries = 0; tries < 2000 && !log.contains(AT_LIMIT); tries++) {
        EXPECT_EQ(-1, network.accept());
        zv::platform::sleepMilliseconds(1);
    }
    EXPECT_TRUE(log.contains(AT_LIMIT));
    EXPECT_TRUE(log.contains("\tUse NM.setMaxSockets() to change."));
    EXPECT_TRUE(second.wasClosed());
    EXPECT_EQ(1, network.getNumConnections());
    // The probe existed before the first accept, so it heard that one. The refused newcomer raised
    // neither an ACCEPT nor a CLOSE.
    EXPECT_EQ(std::vector<Heard>({{zv::ACCEPT, 0, 0}}), probe.heard);

    // The first is still connection 0 and still heard.
    peers[0]->write(message("hi"));
    // Two bytes of body and four of header make 6.
    ASSERT_TRUE(waitForBytes(0, 6));
    EXPECT_EQ(1, network.genDataEvents(0));
}

TEST_F(NetworkManagerTest, GenDataEvents_AnnouncesOnlyCompleteMessages) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::vector<Heard> heard;
    };
    // The announced size is the whole length, header included. With a length of 10, 4 + 5 = 9
    // bytes are one short and give no event, while 4 + 6 = 10 complete the message. A length of 4
    // is a header with an empty body, which is a message too.
    const Case cases[] = {
        {"three bytes", "abc", 0, {}},
        {"10-byte header, 9 waiting", header(10) + "12345", 0, {}},
        {"10-byte header, 10 waiting", header(10) + "123456", 1, {{zv::DATA, 0, 10}}},
        {"header alone", header(4), 1, {{zv::DATA, 0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Peer>> peers;
        // Connecting before the probe is made keeps the ACCEPT event out of probe.heard, so the
        // list can be compared with the expected one as a whole.
        ASSERT_EQ(0, connectPeer(peers));
        Probe probe;
        peers[0]->write(c.bytes);
        ASSERT_TRUE(waitForBytes(0, static_cast<int>(c.bytes.size())));
        EXPECT_EQ(c.result, network.genDataEvents(0));
        EXPECT_EQ(c.heard, probe.heard);
        // Frees the only slot for the next case. It comes after the comparison because closing
        // raises a CLOSE event that the probe would record.
        network.close(0);
    }
    EXPECT_TRUE(log.contains("NetworkManager::genDataEvents(): have full message (10 bytes)."));
}

TEST_F(NetworkManagerTest, GenDataEvents_AnnouncesAgainUntilTaken) {
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    Probe probe;
    peers[0]->write(message("hello"));
    ASSERT_TRUE(waitForBytes(0, 9));
    // The probe does not take the message yet, so it stays at the front and each call announces it
    // afresh.
    EXPECT_EQ(1, network.genDataEvents(0));
    EXPECT_EQ(1, network.genDataEvents(0));
    EXPECT_EQ(2u, probe.heard.size());

    // Too small a buffer leaves the message where it is.
    char small[4];
    // The body of "hello" is 5 bytes and the buffer holds 4. The receive fails as a whole: nothing
    // is consumed, and the next announcement still finds the full message.
    EXPECT_EQ(-1, network.receive(0, small, sizeof small));
    EXPECT_TRUE(
        log.contains("NetworkManager::receive(): Error! 4 bytes of buffer for a body of 5 bytes."));
    probe.take = true;
    // This time the handler receives the message while the event is being delivered, so the
    // following call has nothing left to announce and no bytes are waiting.
    EXPECT_EQ(1, network.genDataEvents(0));
    EXPECT_EQ(std::vector<std::string>({"hello"}), probe.bodies);
    EXPECT_EQ(0, network.genDataEvents(0));
    EXPECT_EQ(0, network.isData(0));
    // Taken once: a second receive has nothing announced.
    EXPECT_EQ(-1, network.receive(0, small, sizeof small));
}

TEST_F(NetworkManagerTest, GenDataEvents_BodiesInPiecesAndSeveralMessagesInOneWrite) {
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    Probe probe;
    probe.take = true;
    // The body has 14 bytes, so the message has 18. It goes out as 2 bytes (half a header), then 7
    // (the rest of the header and 5 bytes of body), then the last 9. The waits for 2, 9 and 18
    // count all bytes not yet taken, including those that earlier calls have already looked at.
    const std::string first = message("piece by piece");
    peers[0]->write(first.substr(0, 2));
    ASSERT_TRUE(waitForBytes(0, 2));
    EXPECT_EQ(0, network.genDataEvents(0));
    peers[0]->write(first.substr(2, 7));
    ASSERT_TRUE(waitForBytes(0, 9));
    EXPECT_EQ(0, network.genDataEvents(0));
    peers[0]->write(first.substr(9));
    ASSERT_TRUE(waitForBytes(0, static_cast<int>(first.size())));
    EXPECT_EQ(1, network.genDataEvents(0));

    const std::string three = message("one") + message("") + message("three");
    peers[0]->write(three);
    ASSERT_TRUE(waitForBytes(0, static_cast<int>(three.size())));
    // Each call announces one message at most and the probe takes it at once, so the loop runs
    // three times and stops on the first 0. The empty body in the middle counts as a message and
    // must not end the loop early.
    while (network.genDataEvents(0) == 1) {
    }
    EXPECT_EQ(std::vector<std::string>({"piece by piece", "one", "", "three"}), probe.bodies);
}

// Longer than one read asks for: the buffer makes room for the rest.
TEST_F(NetworkManagerTest, GenDataEvents_AMessageLongerThanOneReadArrivesWhole) {
    // The length will be 150004 with its header, so the allowed size has to be raised before the
    // message arrives; a length above the limit closes the connection.
    zv::Config::getInstance().loadConfig("max_message_size:200000,");
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    Probe probe;
    probe.take = true;
    std::string body(150000, 'x');
    // Puts a changing letter at every 1000th byte: 'a' at 0, 'b' at 1000, 'z' at 25000, then 'a'
    // again at 26000. In a body of nothing but 'x', blocks that arrived in the wrong order would
    // go unnoticed.
    for (std::size_t i = 0; i < body.size(); i += 1000)
        body[i] = static_cast<char>('a' + i / 1000 % 26);
    peers[0]->write(message(body) + message("after"));
    // The whole frame is served repeatedly because one read does not bring everything. The short
    // message behind the long one shows that the boundary between them was kept.
    ASSERT_TRUE(serveUntil([&] { return probe.bodies.size() == 2; }));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two bodies of 150000 characters.
    EXPECT_TRUE(probe.bodies[0] == body);
    EXPECT_EQ("after", probe.bodies[1]);
}

TEST_F(NetworkManagerTest, Close_OfTheFirstMovesTheSecondToIndexZero) {
    network.setMaxSockets(2);
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    ASSERT_EQ(1, connectPeer(peers));
    Probe probe;
    probe.take = true;
    peers[1]->write(message("from the second"));
    // The body is 15 bytes long, 19 with its header.
    ASSERT_TRUE(waitForBytes(1, 19));

    // The CLOSE event carries the index the connection had. Afterwards the second connection
    // answers to index 0 and keeps its unread bytes, so code that holds on to an index must adjust
    // it after a close.
    EXPECT_EQ(0, network.close(0));
    EXPECT_TRUE(peers[0]->wasClosed());
    EXPECT_EQ(1, network.getNumConnections());
    EXPECT_EQ(1, network.genDataEvents(0));
    EXPECT_EQ(std::vector<Heard>({{zv::CLOSE, 0, 0}, {zv::DATA, 0, 19}}), probe.heard);
    EXPECT_EQ(std::vector<std::string>({"from the second"}), probe.bodies);

    // Only one connection is left, so index 1 is now past the end.
    EXPECT_EQ(-1, network.close(1));
    EXPECT_TRUE(log.contains("NetworkManager::close(): sock_index (1) out of range."));
    EXPECT_EQ(-1, network.close(-1));
}

TEST_F(NetworkManagerTest, ShutDown_ClosesEveryConnectionAtIndexZero) {
    network.setMaxSockets(3);
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(i, connectPeer(peers));
    Probe probe;
    network.shutDown();
    // Connections are closed from the front and the rest move down each time, so all three events
    // name index 0 rather than 0, 1, 2.
    EXPECT_EQ(std::vector<Heard>(3, {zv::CLOSE, 0, 0}), probe.heard);
    EXPECT_EQ(0, network.getNumConnections());
    for (const auto& peer : peers)
        EXPECT_TRUE(peer->wasClosed());
}

TEST_F(NetworkManagerTest, GenDataEvents_AHungUpPeerIsClosedAfterItsLastWholeMessage) {
    // A peer that finished sending is kept this long for an answer.
    zv::Config::getInstance().loadConfig("message_timeout:20,");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {"nothing sent", "", {}},
        {"a message, then gone", message("bye"), {"bye"}},
        {"gone in the middle of a header", "ab", {}},
        {"gone in the middle of a body", header(10) + "12", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Peer>> peers;
        ASSERT_EQ(0, connectPeer(peers));
        Probe probe;
        probe.take = true;
        if (!c.bytes.empty()) peers[0]->write(c.bytes);
        peers[0]->hangUp();
        // How many calls it takes depends on when the hang-up arrives and on the 20 ms timeout, so
        // the results of the single calls are not checked. The loop stops as soon as the
        // connection is gone.
        for (int tries = 0; tries < 2000 && network.getNumConnections() > 0; tries++) {
            network.genDataEvents(0);
            zv::platform::sleepMilliseconds(1);
        }
        EXPECT_EQ(0, network.getNumConnections());
        EXPECT_EQ(c.bodies, probe.bodies);
        // Stops the test here if nothing was heard, since back() on an empty vector is undefined
        // behaviour.
        ASSERT_FALSE(probe.heard.empty());
        EXPECT_EQ((Heard{zv::CLOSE, 0, 0}), probe.heard.back());
    }
    // This is the last case: 4 bytes of header and the 2 bytes "12" of a body that should have had
    // 6.
    EXPECT_TRUE(log.contains("NetworkManager::genDataEvents(): Sock index 0 hung up, 6 bytes "
                             "unread; closing it."));
}

TEST_F(NetworkManagerTest, GenDataEvents_ABadLengthClosesTheConnection) {
    zv::Config::getInstance().loadConfig("max_message_size:100,");
    // The first three lengths are below the 4 bytes a header needs, 101 is one past the configured
    // limit, and 2147483647 is the largest int32_t. All are judged from the header alone, without
    // waiting for the body they promise.
    const int32_t lengths[] = {3, 0, -5, 101, 2147483647};
    for (const int32_t length : lengths) {
        SCOPED_TRACE(length);
        std::vector<std::unique_ptr<Peer>> peers;
        ASSERT_EQ(0, connectPeer(peers));
        Probe probe;
        peers[0]->write(header(length) + "body");
        ASSERT_TRUE(waitForBytes(0, 8));
        EXPECT_EQ(-1, network.genDataEvents(0));
        EXPECT_EQ(std::vector<Heard>({{zv::CLOSE, 0, 0}}), probe.heard);
        EXPECT_EQ(0, network.getNumConnections());
        EXPECT_TRUE(peers[0]->wasClosed());
        EXPECT_TRUE(log.contains("NetworkManager::genDataEvents(): Error! Sock index 0 sent a "
                                 "message length of " +
                                 std::to_string(length) + " (4 to 100 allowed); closing it."));
    }
    // The longest allowed message still passes.
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    // The limit covers header and body together: 96 + 4 = 100 is just allowed.
    peers[0]->write(message(std::string(96, 'x')));
    ASSERT_TRUE(waitForBytes(0, 100));
    EXPECT_EQ(1, network.genDataEvents(0));
}

TEST_F(NetworkManagerTest, IsData_OfNoConnectionIsAnError) {
    // Without a connection isData() and send() report an error, while genDataEvents() returns 0,
    // the same as for a connection with nothing to announce.
    EXPECT_EQ(-1, network.isData(0));
    EXPECT_TRUE(log.contains("NetworkManager::isData(): Error! Sock index 0 not connected."));
    EXPECT_EQ(0, network.genDataEvents(0));
    EXPECT_EQ(-1, network.send(0, "x", 1));
}

// The manager as its own client: index 0 is the end it connected, index 1
// the end it accepted. Messages go both ways, in order, headers added;
// those sent before the connection is made wait for it.
TEST_F(NetworkManagerTest, Connect_ASentMessageArrivesWhole) {
    // Both ends of the connection live in this one manager, so it needs two slots.
    network.setMaxSockets(2);
    Probe probe;
    probe.take = true;
    ASSERT_EQ(0, network.connect("127.0.0.1", std::to_string(port)));
    // The connection is not made yet, so both messages are queued. The empty one must come out as
    // an empty body between its neighbours.
    ASSERT_EQ(0, network.send(0, "ping", 4));
    ASSERT_EQ(0, network.send(0, "", 0));
    ASSERT_TRUE(serveUntil([&] { return probe.heardOf(zv::CONNECT) == 1; }));
    // The frame accepts its own peer first, then finds the connect made.
    ASSERT_GE(probe.heard.size(), 2u);
    // The pending connect already holds index 0, which is why the accepted end becomes 1 even
    // though its event comes first.
    EXPECT_EQ(std::vector<Heard>({{zv::ACCEPT, 1, 0}, {zv::CONNECT, 0, 0}}),
              std::vector<Heard>(probe.heard.begin(), probe.heard.begin() + 2));
    EXPECT_EQ(2, network.getNumConnections());
    ASSERT_TRUE(serveUntil([&] { return probe.bodies.size() == 2; }));
    ASSERT_EQ(0, network.send(1, "pong", 4));
    ASSERT_TRUE(serveUntil([&] { return probe.bodies.size() == 3; }));
    EXPECT_EQ(std::vector<std::string>({"ping", "", "pong"}), probe.bodies);

    // At the limit a client connection is refused too.
    EXPECT_EQ(-1, network.connect("127.0.0.1", std::to_string(port)));
    EXPECT_TRUE(log.contains("NetworkManager::connect(): Warning! At limit (2)."));
}

// connect() returns at once; a later frame closes the connection and names
// the reason.
TEST_F(NetworkManagerTest, Connect_ToNobodyIsClosedWithTheSystemsReason) {
    // Closing the listening socket leaves a port number that was in use a moment ago and on which
    // nobody listens now, so the system refuses the connection.
    const std::string free_port = std::to_string(port);
    network.closeServer();
    Probe probe;
    ASSERT_EQ(0, network.connect("127.0.0.1", free_port));
    ASSERT_TRUE(serveUntil([&] { return network.getNumConnections() == 0; }));
    EXPECT_EQ(std::vector<Heard>({{zv::CLOSE, 0, 0}}), probe.heard);
    EXPECT_TRUE(log.contains("NetworkManager::connect(): Error! Cannot connect to 127.0.0.1 port " +
                             free_port + ":"));
    // 111 is the number Linux gives ECONNREFUSED, so this check is tied to that platform.
    EXPECT_TRUE(log.contains("\t111 - Connection refused"));
}

// A slow peer loses its slot at its time limit; meanwhile the other one is
// served every frame.
TEST_F(NetworkManagerTest, ServeFrame_ClosesASlowPeerAtItsDeadlineWhileServingAnother) {
    struct Case {
        const char* what;
        std::string settings;
        std::string slow_bytes;
        std::string line;
    };
    const Case cases[] = {
        {"half a message", "message_timeout:50,", header(10) + "12",
         "NetworkManager::genDataEvents(): Warning! Sock index 0 did not finish a message within "
         "50 ms (6 bytes came); closing it."},
        {"half a header", "message_timeout:50,", "ab",
         "NetworkManager::genDataEvents(): Warning! Sock index 0 did not finish a message within "
         "50 ms (2 bytes came); closing it."},
        {"silence", "idle_timeout:50,", "",
         "NetworkManager::genDataEvents(): Warning! Sock index 0 sent nothing for 50 ms; closing "
         "it."},
    };
    // One slot for the slow peer at index 0 and one for the busy peer at index 1.
    network.setMaxSockets(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zv::Config::getInstance().loadConfig(c.settings);
        std::vector<std::unique_ptr<Peer>> peers;
        ASSERT_EQ(0, connectPeer(peers));
        ASSERT_EQ(1, connectPeer(peers));
        Probe probe;
        probe.take = true;
        if (!c.slow_bytes.empty()) peers[0]->write(c.slow_bytes);
        // The condition has a side effect: each time it is asked, the second peer writes another
        // message. That keeps this peer from running into the 50 ms limit itself and gives the
        // manager something to serve while the first one stalls.
        const bool closed = serveUntil([&] {
            peers[1]->write(message("busy"));
            return network.getNumConnections() == 1;
        });
        ASSERT_TRUE(closed);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_TRUE(peers[0]->wasClosed());
        // Checked before the test's own close below, which would raise a second CLOSE.
        EXPECT_EQ(1, probe.heardOf(zv::CLOSE));
        EXPECT_GE(probe.bodies.size(), 3u);
        // The slow peer is gone, so the busy one has moved down to index 0. Closing it empties
        // both slots for the next case, and the reset keeps one case's time limit from acting in
        // another.
        network.close(0);
        zv::Config::getInstance().reset();
    }
}

TEST_F(NetworkManagerTest, ServeFrame_AcceptsABurstOfPeersInOneFrameAndRefusesTheRest) {
    network.setMaxSockets(10);
    Probe probe;
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 13; i++)
        peers.push_back(std::make_unique<Peer>(port));
    // All 13 peers are waiting before this single call. It has to go on accepting past the tenth,
    // because the last three can only learn of their refusal by being accepted and closed.
    network.serveFrame(0);
    EXPECT_EQ(10, network.getNumConnections());
    EXPECT_EQ(10, probe.heardOf(zv::ACCEPT));
    int refused = 0;
    for (const auto& peer : peers)
        refused += peer->wasClosed();
    EXPECT_EQ(3, refused);
    // Refusals are news at the default level, and the log limits repeats.
    EXPECT_EQ(2, log.count("NetworkManager::accept(): Warning! accept() connection, but at limit "
                           "(10)."));
}

// Peers that left without a word free their slots at once (well within the
// default message time of 5 s), so a burst of them cannot keep a real
// client out.
TEST_F(NetworkManagerTest, ServeFrame_FreesTheSlotOfAPeerThatLeftWithoutAWord) {
    std::vector<std::unique_ptr<Peer>> peers;
    // The limit is 1, so connectPeer() can return 0 again only if the previous peer's slot was
    // freed.
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(0, connectPeer(peers));
        peers.back()->hangUp();
        ASSERT_TRUE(serveUntil([&] { return network.getNumConnections() == 0; }));
    }
    EXPECT_TRUE(log.contains("NetworkManager::genDataEvents(): Sock index 0 hung up, 0 bytes "
                             "unread; closing it."));
}

// A peer that shut only its writing side still hears the answer to what it
// sent, and is closed once that went out and the message time passed.
TEST_F(NetworkManagerTest, ServeFrame_AnswersAHalfClosedPeer) {
    zv::Config::getInstance().loadConfig("message_timeout:50,");
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    Probe probe;
    probe.take = true;
    // The probe sends this back when it takes a message, so the answer is queued while the DATA
    // event is still being handled.
    probe.answer = "answer";
    peers[0]->write(message("question"));
    peers[0]->finishSending();
    ASSERT_TRUE(serveUntil([&] { return !probe.bodies.empty(); }));
    // Asks for up to 100 bytes, but only the answer may come: 4 + 6 = 10 bytes.
    EXPECT_EQ(message("answer"), peers[0]->read(100));
    ASSERT_TRUE(serveUntil([&] { return network.getNumConnections() == 0; }));
    EXPECT_EQ(std::vector<std::string>({"question"}), probe.bodies);
    EXPECT_EQ((Heard{zv::CLOSE, 0, 0}), probe.heard.back());
    EXPECT_TRUE(peers[0]->wasClosed());
}

TEST_F(NetworkManagerTest, SetServer_NeedsAStartAndAFreePort) {
    // SetUp already made the manager a server, so even a request for any free port is refused.
    EXPECT_EQ(-1, network.setServer("0"));
    EXPECT_TRUE(log.contains("NetworkManager::setServer(): Warning! Already a server on port " +
                             std::to_string(port) + "."));

    // Another socket listens on the port now.
    network.closeServer();
    // This socket belongs to the test and not to the manager, so the test must close it itself
    // further down.
    const int other = zv::platform::listenOn("127.0.0.1", std::to_string(port));
    ASSERT_NE(-1, other);
    EXPECT_EQ(-1, network.setServer(std::to_string(port)));
    EXPECT_TRUE(
        log.contains("NetworkManager::setServer(): Error! Cannot listen on 127.0.0.1 port " +
                     std::to_string(port) + ":"));
    EXPECT_TRUE(log.mentions("Address already in use"));
    EXPECT_FALSE(network.isServer());
    zv::platform::closeSocket(other);

    // Names of services are not looked up: ports are numbers.
    EXPECT_EQ(-1, network.setServer("http"));
    EXPECT_FALSE(network.isServer());

    network.shutDown();
    EXPECT_EQ(-1, network.setServer("0"));
    EXPECT_TRUE(log.contains("NetworkManager not started!"));
}

TEST_F(NetworkManagerTest, Send_QueuesWhatThePeerCannotTakeAndBoundsTheQueue) {
    zv::Config::getInstance().loadConfig("max_message_size:1000,");
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    // With the header the message is exactly 1000 bytes, the longest allowed. That makes the
    // queue's bound and the later split into messages easy to count.
    const std::string body(996, 'q');
    // The peer reads nothing: the system's buffers fill, then the queue,
    // then sends are refused.
    int sent = 0;
    // Ends at the first refusal, so sent holds only the messages that were accepted and must
    // therefore arrive.
    while (network.send(0, body.data(), static_cast<int>(body.size())) == 0)
        sent++;
    EXPECT_GT(network.getQueuedBytes(0), 0);
    // The queue holds no more than sixteen messages of the largest size.
    EXPECT_LE(network.getQueuedBytes(0), 16 * 1000);
    EXPECT_TRUE(log.mentions("wait to go out on sock index 0; message dropped."));
    EXPECT_EQ(-1, network.send(0, body.data(), 997));

    // The peer reads everything; later frames send the queue, in order.
    std::string received;
    const std::size_t expected = static_cast<std::size_t>(sent) * 1000;
    // genDataEvents() also pushes out queued bytes, so calling it in turn with the peer's reads
    // drains the queue bit by bit. Exactly sent * 1000 bytes are expected, because a refused
    // message must leave no part of itself behind.
    for (int tries = 0; tries < 10000 && received.size() < expected; tries++) {
        network.genDataEvents(0);
        received += peers[0]->read(1 << 16);
    }
    ASSERT_EQ(expected, received.size());
    EXPECT_EQ(0, network.getQueuedBytes(0));
    // The size was asserted above, so every step of 1000 bytes covers one whole message. A lost or
    // repeated piece would shift all the messages after it.
    for (std::size_t at = 0; at < received.size(); at += 1000)
        ASSERT_EQ(message(body), received.substr(at, 1000)) << "message at " << at;
}

// On POSIX systems, writing to a socket whose peer has gone raises SIGPIPE, which ends the process
// by default. Reaching the checks below shows that the failure came back as a result instead.
TEST_F(NetworkManagerTest, Send_ToAPeerThatLeftIsAnErrorNotASignal) {
    std::vector<std::unique_ptr<Peer>> peers;
    ASSERT_EQ(0, connectPeer(peers));
    peers[0]->hangUp();
    // The first send may still leave; the peer's reset fails a later one.
    int result = 0;
    // The pause gives the peer's reset time to arrive between two sends.
    for (int tries = 0; tries < 2000 && result == 0; tries++) {
        result = network.send(0, "anyone?", 7);
        zv::platform::sleepMilliseconds(1);
    }
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(log.contains("NetworkManager::send(): Error! send() returned:"));
    // The hang-up is noticed as well.
    EXPECT_EQ(0, network.genDataEvents(0));
    EXPECT_EQ(0, network.getNumConnections());
}

} // namespace
