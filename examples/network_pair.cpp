// Two programs together over the network: a host runs the world, a client
// shows a copy of it and steers the host's ship.
//
//   network_pair host [port]               runs the world and waits for a client
//   network_pair client [address] [port]   mirrors the host's world
//   network_pair                           both on this machine, then a check
//
// Every step the host sends each moving object's changes, as its serialize()
// text, in one message; the client applies them to its copies with
// deserialize(). The client sends its A and D keys back, which move the ship.
// Q on the host ends both. Without arguments the host starts the client as
// a second process whose keys are scripted, ends a while after the ship has
// been steered, and checks that every copy stands where its original does.
// Networking is switched on in code (Config::setNetworking), as the window
// titles are set: "host" and "client", the client's window to the right of
// the host's.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventOut.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/Vector.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/text/Config.h"
#include "engine/text/match.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "examples/Child.h"

namespace {

// The host's last message: after it the client hangs up.
const std::string END = "end,";
// How long the scripted game goes on after the ship was steered: steps.
const int STEPS = 150;
// The scripted client lets go of D after this many messages.
const int MESSAGES_WITH_D_DOWN = 200;
// A step limit for either side, in case the other never answers.
const int GIVE_UP_STEPS = 100000;
// Pixels between the host's window and the client's, side by side.
const int WINDOW_GAP = 16;

zv::NetworkManager& network() {
    return zv::NetworkManager::getInstance();
}

void sendText(const std::string& text) {
    network().send(0, text.data(), static_cast<int>(text.size()));
}

// The body of the message a DATA event announces, taken off the socket.
std::string receiveText(const zv::EventNetwork& event) {
    std::string body(static_cast<std::size_t>(event.getBytes() - zv::MESSAGE_HEADER_BYTES), '\0');
    if (network().receive(event.getSocketIndex(), &body[0], static_cast<int>(body.size())) < 0)
        return "";
    return body;
}

// One "id x y" line of a report.
std::string place(int id, const zv::Object& object) {
    char line[80];
    std::snprintf(line, sizeof line, "%d %.3f %.3f\n", id, object.getPosition().getX(),
                  object.getPosition().getY());
    return line;
}

// A host object: a coloured figure that moves by its velocity and turns
// back at the edges of the world.
class Mover : public zv::Object {
  public:
    Mover(zv::ShapeType figure, zv::Color color, zv::Vector position, zv::Vector velocity) {
        setType("Mover");
        setSolidness(zv::SPECTRAL);
        zv::Shape shape;
        shape.setType(figure);
        shape.setColor(color);
        setShape(shape);
        setPosition(position);
        setVelocity(velocity);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::OUT_EVENT) return 0;
        // It is one step outside: turning round brings it back in.
        setVelocity(zv::Vector() - getVelocity());
        return 1;
    }
};

// An invisible object that runs one side: it hears steps, keys and the
// network, and gives up after GIVE_UP_STEPS steps.
class Director : public zv::Object {
  protected:
    Director() {
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::KEYBOARD_EVENT);
        registerInterest(zv::NETWORK_EVENT);
    }

    void countStep() {
        if (++steps == GIVE_UP_STEPS) zv::GameManager::getInstance().setGameOver();
    }

  private:
    int steps = 0;
};

// The host's director: sends the changes of every mover each step while a
// client is connected, moves the ship by the client's keys, and ends the
// game: on Q, or (when ending by itself) STEPS steps after the ship was
// steered. Ending sends END and waits for the client to hang up.
class Host : public Director {
  public:
    Host(std::vector<Mover*> movers, bool ends_by_itself)
        : movers(std::move(movers)), ends_by_itself(ends_by_itself) {}

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) return step();
        if (p_e->getType() == zv::KEYBOARD_EVENT) {
            const auto& key = *static_cast<const zv::EventKeyboard*>(p_e);
            if (key.getKey() == zv::Keyboard::Q && key.getKeyboardAction() == zv::KEY_PRESSED)
                end();
            return 1;
        }
        const auto& event = *static_cast<const zv::EventNetwork*>(p_e);
        if (event.getLabel() == zv::DATA) steer(receiveText(event));
        // The client hung up: after END, or on its own.
        if (event.getLabel() == zv::CLOSE) zv::GameManager::getInstance().setGameOver();
        return 1;
    }

    // "id x y" of every mover when END was sent; empty if it never was.
    std::string final_places;

  private:
    int step() {
        countStep();
        if (network().getNumConnections() == 0 || ended) return 1;
        // A client that falls behind makes the host wait: meanwhile the
        // changes gather in the movers' modified flags, not in a queue.
        if (network().getQueuedBytes(0) > 0) return 1;
        sendChanges();
        if (steps_to_end > 0 && --steps_to_end == 0) end();
        return 1;
    }

    void sendChanges() {
        // "ID," first, so the client knows whose changes follow; then only
        // what changed since the last message (the first one holds all).
        for (Mover* p_mover : movers)
            sendText(p_mover->serialize("ID,") + p_mover->serialize());
    }

    void end() {
        if (network().getNumConnections() == 0) {
            zv::GameManager::getInstance().setGameOver();
            return;
        }
        sendChanges();
        for (Mover* p_mover : movers)
            final_places += place(p_mover->getId(), *p_mover);
        sendText(END);
        ended = true;
    }

    // A key message: "key:<key>,action:<action>,". The ship runs while A
    // or D is down.
    void steer(const std::string& text) {
        const int key = std::atoi(zv::match(text, "key").c_str());
        const int action = std::atoi(zv::match("", "action").c_str());
        if (key != zv::Keyboard::A && key != zv::Keyboard::D) return;
        Mover* p_ship = movers.back();
        if (action == zv::KEY_RELEASED) {
            p_ship->setVelocity(zv::Vector());
            if (ends_by_itself && steps_to_end == 0) steps_to_end = STEPS;
            return;
        }
        p_ship->setVelocity(zv::Vector(key == zv::Keyboard::A ? -0.5f : 0.5f, 0));
    }

    std::vector<Mover*> movers;
    bool ends_by_itself;
    int steps_to_end = 0;
    bool ended = false;
};

// A client object: shows what the host's mover shows, where it is.
class Copy : public zv::Object {
  public:
    Copy() = default;

    void apply(const std::string& changes) {
        deserialize(changes);
        // Positions come from the host: the copy must not move on its own.
        setVelocity(zv::Vector());
    }
};

// The client's director: mirrors the host's movers and sends its A and D
// keys back. Scripted keys hold D down from the first message on, for a
// while, as a player would.
class Client : public Director {
  public:
    explicit Client(bool scripted_keys) : scripted_keys(scripted_keys) {}

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            countStep();
            return 1;
        }
        if (p_e->getType() == zv::KEYBOARD_EVENT) {
            const auto& key = *static_cast<const zv::EventKeyboard*>(p_e);
            sendKey(key.getKey(), key.getKeyboardAction());
            return 1;
        }
        const auto& event = *static_cast<const zv::EventNetwork*>(p_e);
        // connect() returned at once; the host answers a few frames later.
        if (event.getLabel() == zv::CONNECT) connected = true;
        if (event.getLabel() == zv::DATA) mirror(receiveText(event));
        // The host went away, or was never reached: nothing more to show.
        if (event.getLabel() == zv::CLOSE) zv::GameManager::getInstance().setGameOver();
        return 1;
    }

    // Whether the host was ever reached.
    bool connected = false;

    // "id x y" of every copy, by the host's ids.
    std::string places() const {
        std::string report;
        for (const auto& [id, p_copy] : copies)
            report += place(id, *p_copy);
        return report;
    }

  private:
    void sendKey(zv::Keyboard::Key key, zv::KeyboardAction action) {
        if (key != zv::Keyboard::A && key != zv::Keyboard::D) return;
        if (action != zv::KEY_PRESSED && action != zv::KEY_RELEASED) return;
        sendText("key:" + std::to_string(key) + ",action:" + std::to_string(action) + ",");
    }

    void mirror(const std::string& text) {
        if (text == END) {
            // Hanging up tells the host that everything arrived.
            network().close(0);
            return;
        }
        const int id = std::atoi(zv::match(text, "id").c_str());
        Copy*& p_copy = copies[id];
        if (!p_copy) p_copy = new Copy; // the world owns it
        p_copy->apply(text);
        messages++;
        if (scripted_keys && messages == 1) sendKey(zv::Keyboard::D, zv::KEY_PRESSED);
        if (scripted_keys && messages == MESSAGES_WITH_D_DOWN)
            sendKey(zv::Keyboard::D, zv::KEY_RELEASED);
    }

    bool scripted_keys;
    int messages = 0;
    std::map<int, Copy*> copies;
};

// Starts the engine with networking on, its window titled by the role and
// moved right by column windows; false if it cannot start.
bool startEngine(const std::string& role, int column) {
    // Set before start-up, they win over the configuration file.
    zv::Config& config = zv::Config::getInstance();
    config.setNetworking(true);
    config.setWindowTitle(role);
    if (zv::GameManager::getInstance().startUp() != 0) {
        zv::GameManager::getInstance().shutDown();
        return false;
    }
    // No window when headless.
    if (sf::RenderWindow* p_window = zv::DisplayManager::getInstance().getWindow()) {
        const int width = static_cast<int>(p_window->getSize().x) + WINDOW_GAP;
        p_window->setPosition(sf::Vector2i(column * width, 0));
    }
    return true;
}

// The host's world: three figures and, last, the ship at the bottom. The
// world owns them.
std::vector<Mover*> makeWorld() {
    return {
        new Mover(zv::CIRCLE, zv::RED, zv::Vector(10, 5), zv::Vector(0.6f, 0.25f)),
        new Mover(zv::CIRCLE, zv::GREEN, zv::Vector(40, 12), zv::Vector(-0.45f, 0.3f)),
        new Mover(zv::SQUARE, zv::YELLOW, zv::Vector(70, 3), zv::Vector(-0.2f, 0.5f)),
        new Mover(zv::TRIANGLE, zv::CYAN, zv::Vector(40, 22), zv::Vector()),
    };
}

// Starts this program again as the client, its report coming back through
// a pipe.
bool startClient(Child& client, int port) {
    // A host in a terminal has the only screen: the copy then shows nothing.
    const char* display = zv::Config::getInstance().getTerminal() ? "headless" : "window";
    return client.start({"network_pair", "client", "127.0.0.1", std::to_string(port), display},
                        "client");
}

// id -> place of every line of a report.
std::map<int, zv::Vector> readPlaces(const std::string& report) {
    std::map<int, zv::Vector> places;
    std::istringstream lines(report);
    int id;
    float x, y;
    while (lines >> id >> x >> y)
        places[id] = zv::Vector(x, y);
    return places;
}

// Whether the reports list the same ids at the same places, to the
// precision that serialized numbers carry.
bool samePlaces(const std::string& host, const std::string& client) {
    const std::map<int, zv::Vector> originals = readPlaces(host), copies = readPlaces(client);
    if (originals.empty() || originals.size() != copies.size()) return false;
    for (const auto& [id, original] : originals) {
        const auto copy = copies.find(id);
        if (copy == copies.end() || zv::distance(original, copy->second) > 0.01f) return false;
    }
    return true;
}

int runHost(const std::string& port, bool with_client) {
    if (!startEngine("host", 0)) return 1;
    if (network().setServer(port) != 0) {
        zv::GameManager::getInstance().shutDown();
        return 1;
    }
    Host* p_host = new Host(makeWorld(), with_client); // the world owns it
    Child client;
    if (with_client && !startClient(client, network().getServerPort())) {
        zv::GameManager::getInstance().shutDown();
        return 1;
    }
    zv::GameManager::getInstance().run();
    const std::string host_places = p_host->final_places;
    zv::GameManager::getInstance().shutDown();
    if (!with_client) return 0;

    const std::string client_places = client.finish();
    std::printf("host:\n%sclient:\n%s", host_places.c_str(), client_places.c_str());
    const bool same = samePlaces(host_places, client_places);
    std::printf(same ? "Every copy stands where its original does.\n"
                     : "The copies differ from the originals.\n");
    return same && client.succeeded() ? 0 : 1;
}

int runClient(const std::string& address, const std::string& port, bool scripted_keys) {
    if (!startEngine("client", 1)) return 1;
    // Returns at once: the loop runs while the host answers.
    if (network().connect(address, port) < 0) {
        zv::GameManager::getInstance().shutDown();
        return 1;
    }
    Client* p_client = new Client(scripted_keys); // the world owns it
    zv::GameManager::getInstance().run();
    std::fputs(p_client->places().c_str(), stdout);
    const bool connected = p_client->connected;
    zv::GameManager::getInstance().shutDown();
    return connected ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "host") return runHost(argc > 2 ? argv[2] : zv::DEFAULT_PORT, false);
    if (role == "client") {
        // A fifth argument, from the host that started it, scripts the keys.
        if (argc > 4 && std::string(argv[4]) == "headless")
            zv::Config::getInstance().setDisplay(zv::Display::HEADLESS);
        return runClient(argc > 2 ? argv[2] : "127.0.0.1", argc > 3 ? argv[3] : zv::DEFAULT_PORT,
                         argc > 4);
    }
    // Both, on a port the system picks.
    return runHost("0", true);
}
