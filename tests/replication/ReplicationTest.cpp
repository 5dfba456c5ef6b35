// A host and a client mirroring its world over loopback, each in its own
// process, and a host facing raw peers that misbehave.

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <poll.h>
#include <sstream>

#include "engine/animation/ViewObject.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/InputManager.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/ReplicationHost.h"
#include "engine/replication/detail/Inflater.h"
#include "engine/world/WorldManager.h"
#include "net/NetFixture.h"
#include "replication/ReplicationFixture.h"

using namespace zv;
using namespace zv::test::net;

namespace {

const std::string GAME = "Test";

// A ship that D, held, moves one cell right a step.
class Ship : public Object {
  public:
    Ship() {
        setType("Ship");
        setPosition(Vector(10, 10));
    }
    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != KEYBOARD_EVENT) return 0;
        const auto* p_keyboard = static_cast<const EventKeyboard*>(p_e);
        if (p_keyboard->getKey() == Keyboard::D && p_keyboard->getKeyboardAction() == KEY_HELD)
            setPosition(getPosition() + Vector(1, 0));
        return 1;
    }
};

// A world that keeps changing: rocks that never change once made (only a
// whole world can bring them to a late client), moving ships, shots made
// and deleted, and a score that grows under a label of UTF-8 text that
// changes now and then.
class Scene : public Object {
  public:
    Scene() {
        setType("Scene");
        setSolidness(SPECTRAL);
        registerInterest(STEP_EVENT);
        for (int i = 0; i < 4; i++)
            (new Object)->setPosition(Vector(5.0f * i + 2, 20));
        for (Object* p_o : WorldManager::getInstance().getAllObjects())
            if (p_o->getType() == "(Undefined)") p_o->setType("Rock");
        for (int i = 0; i < 2; i++) {
            Object* p_ship = new Object;
            p_ship->setType("Ship");
            p_ship->setSolidness(SPECTRAL);
            p_ship->setVelocity(Vector(0.25f, 0.05f * i));
        }
        score = new ViewObject;
        score->setLocation(TOP_LEFT);
        score->setViewString("Punkte ─ Zürich");
    }
    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != STEP_EVENT) return 0;
        const int step = static_cast<const EventStep*>(p_e)->getStepCount();
        if (step % 7 == 0) {
            Object* p_shot = new Object;
            p_shot->setType("Shot");
            p_shot->setSolidness(SPECTRAL);
            p_shot->setPosition(Vector(5.0f + step % 20, 3));
            p_shot->setVelocity(Vector(0.3f, 0.1f));
            shots.push_back(p_shot);
        }
        if (shots.size() > 3) {
            WorldManager::getInstance().markForDelete(shots.front());
            shots.pop_front();
        }
        if (step % 5 == 0) score->setValue(score->getValue() + 10);
        if (step % 50 == 0) score->setViewString(step % 100 ? "Points ═ Ærø ☕" : "Punkte ─ Zürich");
        return 1;
    }

  private:
    std::deque<Object*> shots;
    ViewObject* score;
};

// The world as a client should mirror it: one line per object of the
// listed kinds, by id, with its type, position and (view objects) value
// and label.
std::string snapshot() {
    std::map<int, std::string> lines;
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true)) {
        const std::string type = p_o->getType();
        if (type != "Rock" && type != "Ship" && type != "Shot" && type != "ViewObject") continue;
        char line[256];
        const auto* p_view = dynamic_cast<const ViewObject*>(p_o);
        std::snprintf(line, sizeof line, "%d %s %.3f %.3f %d %s\n", p_o->getId(), type.c_str(),
                      p_o->getPosition().getX(), p_o->getPosition().getY(),
                      p_view ? p_view->getValue() : 0,
                      p_view ? p_view->getViewString().c_str() : "-");
        lines[p_o->getId()] = line;
    }
    std::string all;
    for (const auto& line : lines)
        all += line.second;
    return all;
}

ReplicationClient* newClient(const std::string& port, int version = REPLICATION_VERSION) {
    auto* p_client = new ReplicationClient(GAME, version);
    p_client->registerType("ViewObject", [] { return new ViewObject; });
    p_client->join("127.0.0.1", port);
    return p_client;
}

ReplicationHost* newHost(const std::string& port, int max_clients = 1) {
    auto* p_host = new ReplicationHost(GAME, max_clients);
    EXPECT_EQ(0, p_host->listen(port, "127.0.0.1"));
    return p_host;
}

// The blocks "#step\n<snapshot>" of a report, by step.
std::map<int, std::string> readSnapshots(const std::string& text) {
    std::map<int, std::string> snapshots;
    std::istringstream lines(text);
    int step = -1;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] == '#')
            step = std::stoi(line.substr(1));
        else
            snapshots[step] += line + "\n";
    }
    return snapshots;
}

bool hasBytes(const Peer& peer) {
    pollfd watch{peer.sock, POLLIN, 0};
    return poll(&watch, 1, 0) == 1;
}

// What a raw peer hears from the host, as text: the welcome as it came,
// every message after it inflated from the host's stream.
class HostStream {
  public:
    explicit HostStream(const Peer& peer) : peer(peer) {}

    // Every message body read so far, one after the other.
    const std::string& read() {
        while (hasBytes(peer))
            bytes += peer.read(65536);
        int32_t length = 0;
        while (bytes.size() >= sizeof length) {
            std::memcpy(&length, bytes.data(), sizeof length);
            if (bytes.size() < static_cast<std::size_t>(length)) break;
            const std::string body = bytes.substr(sizeof length, length - sizeof length);
            bytes.erase(0, static_cast<std::size_t>(length));
            take(body);
        }
        return text;
    }

  private:
    void take(const std::string& body) {
        if (!welcomed) {
            welcomed = true;
            text += body;
            return;
        }
        std::string inflated;
        std::string error;
        ASSERT_TRUE(stream.inflate(body, inflated, 1 << 20, error)) << error;
        text += inflated;
    }

    const Peer& peer;
    detail::Inflater stream;
    bool welcomed = false;
    std::string bytes;
    std::string text;
};

// Whether the host closed the connection once the messages it sent before
// were read.
bool closedAfterItsMessages(Peer& peer) {
    while (!peer.read(65536).empty()) {
    }
    return peer.wasClosed();
}

using ReplicationTest = ReplicationFixture;

TEST_F(ReplicationTest, LateClient_MirrorsTheHostsWorldStepByStep) {
    fork(
        [this] {
            ReplicationClient* p_client = newClient(port);
            std::string out;
            int last = -1;
            new Stepper([&](int) {
                const int host_step = p_client->getHostStep();
                if (host_step != last) out += "#" + std::to_string(host_step) + "\n" + snapshot();
                last = host_step;
                return host_step >= 300 || p_client->getState() > ReplicationClient::JOINED;
            });
            GameManager::getInstance().run();
            writeFile(report.path(), out);
            return p_client->getState() == ReplicationClient::JOINED ? 0 : 1;
        },
        true);
    startEngine(log.path(), config);
    std::map<int, std::string> host_snapshots;
    // A step begins with the world the host sent after the last one's update.
    new Stepper([&](int step) {
        host_snapshots[step - 1] = snapshot();
        if (step == 30) go();
        return childEnded();
    });
    ReplicationHost* p_host = newHost(port);
    p_host->setReplicated(new Scene, false);
    GameManager::getInstance().run();

    ASSERT_EQ(0, child_code);
    const std::map<int, std::string> client_snapshots = readSnapshots(report.read());
    int compared = 0;
    for (const auto& [step, text] : client_snapshots) {
        if (step < 0) continue;
        ASSERT_EQ(host_snapshots[step], text) << "host step " << step;
        compared++;
    }
    EXPECT_GE(compared, 50);
    // The rocks came with the whole world, the score with the changes.
    const std::string last = client_snapshots.rbegin()->second;
    EXPECT_NE(std::string::npos, last.find(" Rock "));
    const std::size_t score_line = last.rfind('\n', last.find(" ViewObject ")) + 1;
    std::istringstream score(last.substr(score_line));
    int id = 0;
    std::string type;
    float x = 0, y = 0;
    int value = 0;
    score >> id >> type >> x >> y >> value;
    EXPECT_EQ("ViewObject", type);
    EXPECT_GE(value, 600); // 10 every 5 steps, and more than 300 steps
    // The label, byte for byte, as the host last set it.
    std::string label;
    std::getline(score >> std::ws, label);
    EXPECT_TRUE(label == "Punkte ─ Zürich" || label == "Points ═ Ærø ☕") << label;
}

TEST_F(ReplicationTest, ClientKeys_MoveItsShipOnTheHost) {
    fork(
        [this] {
            ReplicationClient* p_client = newClient(port);
            p_client->registerType("Ship", [] { return new Object; });
            int held = 0;
            float mirrored_x = 0;
            new Stepper([&](int) {
                const ObjectList ships = WorldManager::getInstance().objectsOfType("Ship");
                if (ships.isEmpty()) return p_client->getState() > ReplicationClient::JOINED;
                mirrored_x = (*ships.begin())->getPosition().getX();
                if (held < 5) {
                    EventKeyboard d;
                    d.setKey(Keyboard::D);
                    d.setKeyboardAction(KEY_HELD);
                    InputManager::getInstance().onEvent(&d);
                    held++;
                }
                return mirrored_x == 15;
            });
            GameManager::getInstance().run();
            return mirrored_x == 15 ? 0 : 1;
        },
        true);
    startEngine(log.path(), config);
    ReplicationHost* p_host = newHost(port);
    go();
    Ship* p_ship = nullptr;
    p_host->setJoinHandler([&](int client) {
        p_ship = new Ship;
        p_host->setControlledBy(p_ship, client);
    });
    // The ship leaves with its client: where it got to is read as it goes.
    float ship_x = 0;
    p_host->setLeaveHandler([&](int) { ship_x = p_ship->getPosition().getX(); });
    bool ended = false;
    new Stepper([&](int) {
        ended = ended || childEnded();
        return ended && p_host->getClients().empty();
    });
    GameManager::getInstance().run();

    ASSERT_NE(nullptr, p_ship);
    EXPECT_EQ(15, ship_x);
    EXPECT_EQ(0, child_code) << "the client's mirror did not follow";
}

TEST_F(ReplicationTest, ClientKilledMidGame_ItsShipLeavesAndTheHostPlaysOn) {
    fork(
        [this] {
            newClient(port);
            new Stepper([](int) { return false; });
            GameManager::getInstance().run();
            return 0;
        },
        true);
    startEngine(log.path(), config);
    ReplicationHost* p_host = newHost(port);
    go();
    p_host->setJoinHandler([&](int client) { p_host->setControlledBy(new Ship, client); });
    int joined_at = -1;
    int left_at = -1;
    new Stepper([&](int step) {
        WorldManager& world = WorldManager::getInstance();
        if (joined_at < 0 && !p_host->getClients().empty()) joined_at = step;
        if (joined_at >= 0 && step == joined_at + 10) killChild();
        if (joined_at >= 0 && left_at < 0 && p_host->getClients().empty() &&
            world.objectsOfType("Ship").isEmpty())
            left_at = step;
        return left_at >= 0 && step == left_at + 20;
    });
    GameManager::getInstance().run();

    ASSERT_GE(left_at, 0) << "the host never noticed the client leave";
    EXPECT_EQ(left_at + 20, GameManager::getInstance().getStepCount() - 1);
    std::ifstream in(log.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("ReplicationHost: client 1 left."));
}

TEST_F(ReplicationTest, HostKilledMidGame_ClientDropsItsMirrorsAndSaysSo) {
    fork([this] {
        newHost(port);
        new Scene;
        new Stepper([](int) { return false; });
        GameManager::getInstance().run();
        return 0;
    });
    startEngine(log.path(), config);
    ReplicationClient* p_client = nullptr;
    std::vector<ReplicationClient::State> states;
    bool killed = false;
    int left_at = -1;
    new Stepper([&](int step) {
        // The host may not be listening yet: try again until it answers.
        if (!p_client || p_client->getState() == ReplicationClient::FAILED) {
            if (p_client) WorldManager::getInstance().markForDelete(p_client);
            p_client = newClient(port);
            p_client->setStateHandler([&](ReplicationClient::State s) { states.push_back(s); });
        }
        if (!killed && p_client->getMirrorCount() > 5) {
            killChild();
            killed = true;
        }
        if (left_at < 0 && p_client->getState() == ReplicationClient::HOST_LEFT) left_at = step;
        return left_at >= 0 && step == left_at + 2;
    });
    GameManager::getInstance().run();

    ASSERT_TRUE(killed);
    ASSERT_GE(left_at, 0);
    EXPECT_EQ(ReplicationClient::HOST_LEFT, states.back());
    EXPECT_EQ("the host left", p_client->getReason());
    EXPECT_EQ(0, p_client->getMirrorCount());
    EXPECT_TRUE(WorldManager::getInstance().objectsOfType("Rock").isEmpty());
}

TEST_F(ReplicationTest, HostThatQuits_IsSeenGoneWithinAFewSteps) {
    fork([this] {
        newHost(port);
        new Scene;
        // Ends its game, as Q does, once the client says so.
        new Stepper([this](int) {
            pollfd said{go_pipe[0], POLLIN, 0};
            return poll(&said, 1, 0) == 1;
        });
        GameManager::getInstance().run();
        return 0;
    });
    startEngine(log.path(), config);
    ReplicationClient* p_client = nullptr;
    int quit_at = -1;
    int left_at = -1;
    new Stepper([&](int step) {
        // The host may not be listening yet: try again until it answers.
        if (!p_client || p_client->getState() == ReplicationClient::FAILED) {
            if (p_client) WorldManager::getInstance().markForDelete(p_client);
            p_client = newClient(port);
        }
        if (quit_at < 0 && p_client->getMirrorCount() > 5) {
            go();
            // Once it has ended, all it said is on its way.
            EXPECT_EQ(0, waitForChild());
            quit_at = step;
        }
        if (quit_at >= 0 && p_client->getState() == ReplicationClient::HOST_LEFT) left_at = step;
        return left_at >= 0;
    });
    GameManager::getInstance().run();

    ASSERT_GE(quit_at, 0) << "the client never joined";
    ASSERT_GE(left_at, 0) << "the client never saw the host go";
    // A few frames, not the seconds of silence that tell of a host that vanished.
    EXPECT_LE(left_at - quit_at, 3);
    EXPECT_EQ("the host closed the game", p_client->getReason());
    EXPECT_EQ(0, p_client->getMirrorCount());
}

TEST_F(ReplicationTest, ClientOfAnotherVersion_IsRefusedWithTheReason) {
    fork(
        [this] {
            ReplicationClient* p_client = newClient(port, REPLICATION_VERSION + 1);
            new Stepper([&](int) {
                if (p_client->getState() == ReplicationClient::FAILED)
                    p_client->join("127.0.0.1", port);
                return p_client->getState() == ReplicationClient::REFUSED;
            });
            GameManager::getInstance().run();
            writeFile(report.path(), p_client->getReason());
            return p_client->getState() == ReplicationClient::REFUSED ? 0 : 1;
        },
        true);
    startEngine(log.path(), config);
    ReplicationHost* p_host = newHost(port);
    go();
    new Stepper([&](int) { return childEnded(); });
    GameManager::getInstance().run();

    EXPECT_EQ(0, child_code);
    EXPECT_EQ("other version", report.read());
    EXPECT_TRUE(p_host->getClients().empty());
}

// The host alone, facing raw sockets of this process.
class HostTest : public ReplicationFixture {
  protected:
    void SetUp() override {
        ReplicationFixture::SetUp();
        startEngine(log.path(), config);
    }

    // Steps the loop until done holds (or MAX_STEPS).
    static void stepUntil(const std::function<bool()>& done) {
        GameManager::getInstance().setGameOver(false);
        Stepper* p_stepper = new Stepper([&](int) { return done(); });
        GameManager::getInstance().run();
        // Deaf from now on: done() ends with this call.
        p_stepper->setActive(false);
        WorldManager::getInstance().markForDelete(p_stepper);
    }

    bool logged(const std::string& fragment) const { return timesLogged(fragment) > 0; }

    int timesLogged(const std::string& fragment) const {
        std::ifstream in(log.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        int times = 0;
        for (std::size_t at = text.find(fragment); at != std::string::npos;
             at = text.find(fragment, at + 1))
            times++;
        return times;
    }

    static std::string hello(const std::string& game = GAME, int version = REPLICATION_VERSION,
                             const std::string& more = "") {
        return message("kind:hello,game:" + game + ",version:" + std::to_string(version) + "," +
                       more + "\n");
    }

    static std::string watcherHello() { return hello(GAME, REPLICATION_VERSION, "watch:true,"); }
};

TEST_F(HostTest, BadPeers_AreClosedAndTheOthersPlayOn) {
    ReplicationHost* p_host = newHost(port, 3);
    Peer malformed(std::stoi(port));
    Peer oversized(std::stoi(port));
    Peer good(std::stoi(port));
    for (const Peer* p_peer : {&malformed, &oversized, &good})
        p_peer->write(hello());
    stepUntil([&] { return p_host->getClients().size() == 3; });
    ASSERT_EQ(3u, p_host->getClients().size());
    // A watcher may look, never steer.
    Peer watcher(std::stoi(port));
    watcher.write(watcherHello());
    stepUntil([&] { return p_host->getWatcherCount() == 1; });
    watcher.write(message("kind:input,\nk0 action:2,key:3,\n"));
    stepUntil([&] { return p_host->getWatcherCount() == 0; });
    EXPECT_TRUE(closedAfterItsMessages(watcher));
    EXPECT_TRUE(logged("client 4 sent input while watching: closing it."));

    std::string input = "kind:input,\n";
    while (input.size() <= MAX_CLIENT_MESSAGE)
        input += "k0 action:2,key:3,\n";
    malformed.write(message("kind:input,\nk0 action:2,key:3,\nnot a record\n"));
    oversized.write(message(input));
    good.write(message("kind:input,\nk0 action:2,key:3,\nm0 action:0,button:0,x:1,y:2,\n"));
    stepUntil([&] { return p_host->getClients().size() == 1; });

    EXPECT_EQ(std::vector<int>{3}, p_host->getClients());
    EXPECT_TRUE(closedAfterItsMessages(malformed));
    EXPECT_TRUE(closedAfterItsMessages(oversized));
    EXPECT_TRUE(logged("client 1 sent a malformed message: line 3 is no record: closing it."));
    EXPECT_EQ(std::vector<int>{3}, p_host->getClients());
    EXPECT_TRUE(logged("client 2 sent " + std::to_string(input.size()) +
                       " bytes, more than 4096: closing it."));
    // The good one is still sent the world, step after step.
    while (hasBytes(good))
        good.read(65536);
    stepUntil([&] { return hasBytes(good); });
    EXPECT_TRUE(hasBytes(good));
}

TEST_F(HostTest, Greeting_RefusalsCarryTheirReason) {
    struct Case {
        std::string hello;
        std::string reply;
    };
    const Case cases[] = {
        {hello("Other"), "kind:refuse,reason:other%20game,\n"},
        {hello(GAME, 99), "kind:refuse,reason:other%20version,\n"},
        {hello(), "kind:refuse,reason:full,\n"},
        {watcherHello(), "kind:refuse,reason:no%20room%20to%20watch,\n"},
    };
    Config::getInstance().loadConfig("max_watchers:1,");
    ReplicationHost* p_host = newHost(port, 1);
    Peer first(std::stoi(port));
    first.write(hello());
    Peer first_watcher(std::stoi(port));
    first_watcher.write(watcherHello());
    stepUntil([&] { return p_host->getClients().size() == 1 && p_host->getWatcherCount() == 1; });
    for (const Case& c : cases) {
        Peer peer(std::stoi(port));
        peer.write(c.hello);
        stepUntil([&] { return hasBytes(peer); });
        EXPECT_EQ(message(c.reply), peer.read(256));
        stepUntil([&] { return GameManager::getInstance().getStepCount() % 50 == 0; });
        EXPECT_TRUE(peer.wasClosed()) << c.reply;
    }
    EXPECT_EQ(std::vector<int>{1}, p_host->getClients());
}

TEST_F(HostTest, ClientFallingBehind_GetsTheWholeWorldInsteadOfABacklog) {
    ReplicationHost* p_host = newHost(port, 1);
    // Many objects that move every step: changes of some kilobytes a step,
    // deflated.
    for (int i = 0; i < 1000; i++) {
        Object* p_o = new Object;
        p_o->setSolidness(SPECTRAL);
        p_o->setVelocity(Vector(0.01f * (i % 7 + 1), 0.003f * (i % 11)));
    }
    Peer slow(std::stoi(port));
    slow.write(hello());
    NetworkManager& network = NetworkManager::getInstance();
    stepUntil([&] { return network.getQueuedBytes(0) > 2000; });
    ASSERT_GT(network.getQueuedBytes(0), 2000) << "the client never fell behind";

    // Behind, it is sent nothing more: the queue only drains.
    const int queued = network.getQueuedBytes(0);
    stepUntil([&] { return GameManager::getInstance().getStepCount() % 20 == 0; });
    EXPECT_LE(network.getQueuedBytes(0), queued);

    // Once it reads again, a whole world comes before further changes.
    HostStream from_host(slow);
    const std::string& bytes = from_host.read();
    stepUntil([&] {
        from_host.read();
        return bytes.find("kind:world,") != std::string::npos &&
               bytes.find("kind:delta,", bytes.find("kind:world,")) != std::string::npos;
    });
    const std::size_t world = bytes.find("kind:world,");
    ASSERT_NE(std::string::npos, world);
    // The first whole world is the one it joined with; the fresh one follows.
    EXPECT_NE(std::string::npos, bytes.find("kind:world,", world + 1));
    EXPECT_EQ(std::vector<int>{1}, p_host->getClients());
}

TEST_F(HostTest, SilentPeer_IsClosedAfterTheHelloTime) {
    ReplicationHost* p_host = newHost(port, 1);
    Peer silent(std::stoi(port));
    stepUntil([&] { return logged("said no hello within 100 ms: closing it."); });
    EXPECT_TRUE(silent.wasClosed());
    EXPECT_TRUE(p_host->getClients().empty());
}

// Whether the other end has closed the connection, without waiting.
bool closedNow(const Peer& peer) {
    pollfd watch{peer.sock, POLLIN, 0};
    char byte;
    return poll(&watch, 1, 0) == 1 && recv(peer.sock, &byte, 1, MSG_DONTWAIT) <= 0;
}

// Strangers who connect, say nothing, and connect again whenever closed.
class LockOutTest : public HostTest, public testing::WithParamInterface<int> {};

TEST_P(LockOutTest, StrangersReconnectingInSilence_KeepNoPartnerOut) {
    ReplicationHost* p_host = newHost(port, 1);
    std::vector<std::unique_ptr<Peer>> strangers;
    for (int i = 0; i < GetParam(); i++)
        strangers.push_back(std::make_unique<Peer>(std::stoi(port)));
    int reconnects = 0;
    int steps = 0;
    const auto strangersStep = [&] {
        for (std::unique_ptr<Peer>& stranger : strangers)
            if (closedNow(*stranger)) {
                stranger = std::make_unique<Peer>(std::stoi(port));
                reconnects++;
            }
        return ++steps;
    };
    // Past the hello time (100 ms, 34 steps): the first of them were closed and came back.
    stepUntil([&] { return strangersStep() == 50; });
    EXPECT_GT(reconnects, 0);

    Peer partner(std::stoi(port));
    partner.write(hello());
    stepUntil([&] { return !p_host->getClients().empty() || strangersStep() == 100; });
    EXPECT_EQ(1u, p_host->getClients().size()) << "the strangers kept the partner out";
}

// Fewer strangers than the greeting pool holds, and more.
INSTANTIATE_TEST_SUITE_P(Strangers, LockOutTest, testing::Values(2, 4, 12));

using ClientTest = HostTest;

// The client's own steps, as the game loop sends them.
void stepClient(ReplicationClient* p_client, int steps) {
    for (int i = 0; i < steps; i++) {
        const EventStep step(i);
        p_client->eventHandler(&step);
    }
}

TEST_F(ClientTest, HostsEffects_AreHandedOnWithinTheClientsAllowance) {
    auto* p_client = new ReplicationClient(GAME);
    int played = 0;
    p_client->setEffectHandler([&](const std::string&, Vector) { played++; });
    p_client->applyMessage("kind:welcome,client:1,\n");
    std::string flood = "kind:delta,step:1,\n";
    for (int i = 0; i < 100; i++)
        flood += i % 2 ? "!0 name:sparks/3/1,x:4,y:5,\n" : "!0 no effect at all\n";

    p_client->applyMessage(flood);
    EXPECT_EQ(EFFECT_BURST / 2, played) << "a burst after quiet steps; bad effects count too";
    EXPECT_EQ(1, timesLogged("ReplicationClient::effect(): Warning! The host sends more than 2 "
                             "effects a step (16 at once): the rest are dropped."));
    stepClient(p_client, 1);
    played = 0;
    p_client->applyMessage(flood);
    EXPECT_EQ(EFFECTS_PER_STEP / 2, played) << "then as many a step as the client allows";
    stepClient(p_client, 100);
    played = 0;
    p_client->applyMessage(flood);
    EXPECT_EQ(EFFECT_BURST / 2, played) << "quiet steps save up no more than a burst";
}

TEST_F(ClientTest, HostsObjects_AreMirroredUpToTheBound) {
    const std::string heads[] = {"kind:delta,step:1,\n", "kind:world,step:2,more:true,\n"};
    for (const std::string& head : heads) {
        SCOPED_TRACE(head); // objects made in one step, or a world in parts that never ends
        auto* p_client = new ReplicationClient(GAME);
        p_client->applyMessage("kind:welcome,client:1,\n");
        for (int id = 1; id < MAX_MIRRORS + 2000;) {
            std::string body = head;
            for (int i = 0; i < 1000; i++)
                body += "+" + std::to_string(id++) + " type:Rock,\n";
            p_client->applyMessage(body);
        }
        WorldManager& world = WorldManager::getInstance();
        world.update();
        EXPECT_EQ(MAX_MIRRORS, p_client->getMirrorCount());
        EXPECT_EQ(MAX_MIRRORS, world.objectsOfType("Rock").getCount());
        // Those it holds still follow the host.
        p_client->applyMessage(head + "+1 type:Rock,pos-x:7,pos-y:5,\n");
        EXPECT_EQ(Vector(7, 5), p_client->getMirror(1)->getPosition());
        // An empty whole world of another step ends them all.
        p_client->applyMessage("kind:world,step:3,\n");
        world.update();
        EXPECT_TRUE(world.objectsOfType("Rock").isEmpty());
    }
    // One line for each client's step of refusals.
    EXPECT_EQ(2, timesLogged("ReplicationClient::create(): Warning! The host made more than 4096 "
                             "objects: further ones are not mirrored."));
}

TEST_F(ClientTest, WholeWorldInParts_ReplacesTheMirrorsOnlyWhenComplete) {
    auto* p_client = new ReplicationClient(GAME);
    p_client->applyMessage("kind:welcome,client:1,\n");
    p_client->applyMessage("kind:delta,step:1,\n+1 type:Rock,\n+2 type:Rock,\n");
    p_client->applyMessage("kind:world,step:2,more:true,\n+3 type:Rock,pos-x:4,pos-y:5,\n");
    EXPECT_EQ(3, p_client->getMirrorCount());
    p_client->applyMessage("kind:world,step:2,\n+2 type:Rock,\n");
    EXPECT_EQ(2, p_client->getMirrorCount());
    EXPECT_EQ(nullptr, p_client->getMirror(1));
    ASSERT_NE(nullptr, p_client->getMirror(3));
    EXPECT_EQ(Vector(4, 5), p_client->getMirror(3)->getPosition());
    EXPECT_EQ(SPECTRAL, p_client->getMirror(3)->getSolidness());
}

TEST_F(ClientTest, MirrorsTakeNoneOfTheHostObjectsEvents) {
    auto* p_client = new ReplicationClient(GAME);
    p_client->applyMessage("kind:welcome,client:1,\n");
    p_client->applyMessage("kind:delta,step:1,\n+1 type:Ship,event_count:2,"
                           "event_name[0]:zv-step,event_name[1]:zv-keyboard,pos-x:4,pos-y:5,\n");
    p_client->applyMessage("kind:delta,step:2,\n~1 event_count:1,event_name[0]:zv-mouse,\n");
    Object* p_mirror = p_client->getMirror(1);
    ASSERT_NE(nullptr, p_mirror);
    EXPECT_EQ(Vector(4, 5), p_mirror->getPosition()) << "the rest of the text is read";
    EXPECT_EQ("event_count:0,", p_mirror->serialize("EVENTS,"));
}

TEST_F(ClientTest, HostWhoseStreamDoesNotInflate_EndsTheGameWithTheReason) {
    // The host: a plain socket on a port of its own.
    int raw_port = 0;
    const int listener = zv::test::listenOnLoopback(1, raw_port);
    ReplicationClient* p_client = newClient(std::to_string(raw_port));
    stepUntil([&] {
        pollfd watch{listener, POLLIN, 0};
        return poll(&watch, 1, 0) == 1;
    });
    const int host = accept(listener, nullptr, nullptr);
    ::close(listener);
    const auto send = [host](const std::string& bytes) {
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  ::send(host, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    };
    send(message("kind:welcome,client:1,\n"));
    stepUntil([&] { return p_client->getState() == ReplicationClient::JOINED; });
    ASSERT_EQ(ReplicationClient::JOINED, p_client->getState());
    // A plain delta where the stream should go on: no deflate bytes.
    send(message("kind:delta,step:1,\n+5 type:Rock,\n"));
    stepUntil([&] { return p_client->getState() != ReplicationClient::JOINED; });

    EXPECT_EQ(ReplicationClient::HOST_LEFT, p_client->getState());
    EXPECT_EQ("the host sent what cannot be read", p_client->getReason());
    EXPECT_EQ(0, p_client->getMirrorCount());
    EXPECT_TRUE(logged("ReplicationClient: Warning! The host's stream cannot be read: the bytes "
                       "do not inflate."));
    ::close(host);
}

} // namespace
