// A game for two on the replication layer: one program hosts and runs the
// world, a partner joins from another and steers a ship of its own. Both
// ships chase the star; the host keeps the score.
//
//   coop host [port]               runs the game, waits for a partner
//   coop client [address] [port]   joins a host as the partner
//   coop                           a host and two scripted partners on this
//                                  machine, one let in and one refused, then
//                                  a check of what each side saw
//
// Arrows or W, A, S, D steer; Q ends. What a game for two does, in order:
// both sides load the same sprites under the same labels (a mirror shows its
// original's sprite by label); the host makes every object and hands the
// partner's ship to the partner's client; the client makes the mirrors that
// must be more than a picture (here texts) with a factory; the client's state
// handler tells the player how joining went; and an effect (sparks) is named
// by the host and played on each side.

#include <cstdio>
#include <string>

#include "engine/zorvane.h"
#include "examples/Child.h"

namespace {

// What both sides greet with: a host lets in only clients of its game.
const char* const GAME = "CoopExample";
const char* const SPARKS = "sparks";
const char* const SHIP_FILE = "examples/data/coop-ship-spr.txt";
const char* const STAR_FILE = "examples/data/star-spr.txt";
// Cells per step a ship moves while a key is held; cells are about twice
// as tall as they are wide.
const float SPEED_X = 1.0f;
const float SPEED_Y = 0.5f;
// How long a partner shows how its game ended (refused, the host gone)
// before it ends itself: about three seconds at 33 ms a step.
const int ENDING_STEPS = 90;
// A scripted partner holds D for this many steps once joined.
const int SCRIPTED_STEPS_WITH_D = 40;

zv::Box world() {
    return zv::WorldManager::getInstance().getBoundary();
}

// Whether the whole box stands inside the world.
bool insideWorld(const zv::Box& box) {
    const zv::Vector far_corner =
        box.getCorner() + zv::Vector(box.getHorizontal(), box.getVertical());
    return zv::boxContainsPoint(world(), box.getCorner()) &&
           zv::boxContainsPoint(world(), far_corner);
}

// Both sides load the same sprites under the same labels: a mirror takes
// its original's sprite label and finds the sprite in its own program.
bool loadSprites() {
    zv::ResourceManager& resources = zv::ResourceManager::getInstance();
    if (resources.loadSprite(SHIP_FILE, "ship") != 0 ||
        resources.loadSprite(SHIP_FILE, "partner ship") != 0 ||
        resources.loadSprite(STAR_FILE, "star") != 0)
        return false;
    resources.getSprite("partner ship")->setColor(zv::GREEN);
    return true;
}

// Which way a steering key moves a ship.
struct Steering {
    zv::Keyboard::Key key;
    zv::Vector step;
};
const Steering STEERING[] = {
    {zv::Keyboard::A, {-SPEED_X, 0}}, {zv::Keyboard::LEFT_ARROW, {-SPEED_X, 0}},
    {zv::Keyboard::D, {SPEED_X, 0}},  {zv::Keyboard::RIGHT_ARROW, {SPEED_X, 0}},
    {zv::Keyboard::W, {0, -SPEED_Y}}, {zv::Keyboard::UP_ARROW, {0, -SPEED_Y}},
    {zv::Keyboard::S, {0, SPEED_Y}},  {zv::Keyboard::DOWN_ARROW, {0, SPEED_Y}},
};

class Ship : public zv::Object {
  public:
    Ship(const std::string& sprite, zv::Vector position, std::string player)
        : player(std::move(player)) {
        setType("Ship");
        setSprite(sprite);
        setPosition(position);
    }

    // Moves by the key's step, as far as the ship stays in the world.
    void steer(zv::Keyboard::Key key) {
        for (const Steering& steering : STEERING) {
            if (steering.key != key) continue;
            const zv::Vector where = getPosition() + steering.step;
            if (insideWorld(zv::getWorldBox(this, where)))
                zv::WorldManager::getInstance().moveObject(this, where);
        }
    }

    // Who flies it, for the score.
    const std::string player;
};

// The host's own ship: it asks every step which keys are down.
class PilotShip : public Ship {
  public:
    explicit PilotShip(zv::Vector position) : Ship("ship", position, "Host") {
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        const zv::InputManager& input = zv::InputManager::getInstance();
        for (const Steering& steering : STEERING)
            if (input.isKeyDown(steering.key)) steer(steering.key);
        return 1;
    }
};

// The partner's ship, on the host: the host hands it the partner's keyboard
// events, one KEY_HELD a partner's frame for each key held. It registers for
// no input itself, or it would hear the host's keys too; and isKeyDown()
// answers for this program's own keyboard only.
class PartnerShip : public Ship {
  public:
    explicit PartnerShip(zv::Vector position) : Ship("partner ship", position, "Partner") {}

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::KEYBOARD_EVENT) return 0;
        const auto* p_key = static_cast<const zv::EventKeyboard*>(p_e);
        if (p_key->getKeyboardAction() == zv::KEY_HELD) steer(p_key->getKey());
        return 1;
    }
};

// The score, on the view. A zv::Text: the partner's client mirrors it with
// the factory it registered for "Text".
class Scoreboard : public zv::Text {
  public:
    Scoreboard() : zv::Text("", zv::Vector(1, 0)) {
        setOnView();
        setColor(zv::YELLOW);
        show();
    }

    void add(const std::string& player) {
        (player == "Host" ? host_points : partner_points)++;
        show();
    }
    int getPartnerPoints() const { return partner_points; }

  private:
    void show() {
        setText("Host " + std::to_string(host_points) + "   Partner " +
                std::to_string(partner_points));
    }

    int host_points = 0;
    int partner_points = 0;
};

// The star: whichever ship touches it scores, and it jumps elsewhere with
// a burst of sparks here and at the partner's.
class Star : public zv::Object {
  public:
    Star(zv::Vector position, Scoreboard* p_board, zv::ReplicationHost* p_host)
        : p_board(p_board), p_host(p_host) {
        setType("Star");
        setSprite("star");
        // Touched, but never in the way.
        setSolidness(zv::SOFT);
        setPosition(position);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::COLLISION_EVENT) return 0;
        const auto* p_collision = static_cast<const zv::EventCollision*>(p_e);
        zv::Object* p_other = p_collision->getObject1() == this ? p_collision->getObject2()
                                                                : p_collision->getObject1();
        const auto* p_ship = dynamic_cast<const Ship*>(p_other);
        if (!p_ship) return 0;
        p_board->add(p_ship->player);
        zv::addParticles(zv::SPARK_BURST, getPosition(), 1, zv::YELLOW);
        p_host->sendEffect(SPARKS, getPosition());
        // The engine's generator, so a recording of the game replays.
        const int columns = static_cast<int>(world().getHorizontal());
        const int rows = static_cast<int>(world().getVertical());
        setPosition(zv::Vector(static_cast<float>(zv::randomInt(2, columns - 3)),
                               static_cast<float>(zv::randomInt(2, rows - 3))));
        return 1;
    }

  private:
    Scoreboard* p_board;
    zv::ReplicationHost* p_host;
};

bool isQuit(const zv::Event* p_keyboard) {
    const auto* p_key = static_cast<const zv::EventKeyboard*>(p_keyboard);
    return p_key->getKey() == zv::Keyboard::Q && p_key->getKeyboardAction() == zv::KEY_PRESSED;
}

// A line of what a scripted partner saw, for the host that started it.
void report(bool scripted, const std::string& line) {
    if (!scripted) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// ---- The partner's side ----

// Shows how joining goes, and ends the game a while after it has ended, or
// on Q.
class Joiner : public zv::Object {
  public:
    Joiner(const std::string& address, const std::string& port, bool scripted)
        : p_status(new zv::Text("Joining " + address + ":" + port + " ...", zv::Vector(40, 12))),
          p_client(new zv::ReplicationClient(GAME)), scripted(scripted) {
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::KEYBOARD_EVENT);
        p_status->setOnView();
        p_status->setJustification(zv::CENTER_JUSTIFIED);
        // Every other mirror is a plain object showing its original's sprite.
        p_client->registerType("Text", [] { return new zv::Text; });
        p_client->setStateHandler([this](zv::ReplicationClient::State state) { show(state); });
        p_client->setEffectHandler([this](const std::string& name, zv::Vector position) {
            if (name != SPARKS) return;
            zv::addParticles(zv::SPARK_BURST, position, 1, zv::YELLOW);
            report(this->scripted, "effect " + name);
        });
        p_client->join(address, port);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::KEYBOARD_EVENT) {
            if (isQuit(p_e)) zv::GameManager::getInstance().setGameOver();
            return 1;
        }
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        if (steps_left > 0 && --steps_left == 0) zv::GameManager::getInstance().setGameOver();
        return 1;
    }

    const zv::ReplicationClient& getClient() const { return *p_client; }

  private:
    void show(zv::ReplicationClient::State state) {
        switch (state) {
        case zv::ReplicationClient::JOINED:
            p_status->setText("");
            report(scripted, "joined");
            return;
        case zv::ReplicationClient::REFUSED:
            p_status->setText("The host said no: " + p_client->getReason());
            report(scripted, "refused: " + p_client->getReason());
            break;
        case zv::ReplicationClient::FAILED:
            p_status->setText("No host: " + p_client->getReason());
            report(scripted, "failed: " + p_client->getReason());
            break;
        case zv::ReplicationClient::HOST_LEFT:
            p_status->setText("The host has left");
            report(scripted, "host left");
            break;
        default:
            return;
        }
        steps_left = ENDING_STEPS;
    }

    // The world owns both.
    zv::Text* p_status;
    zv::ReplicationClient* p_client;
    bool scripted;
    int steps_left = 0;
};

// A scripted partner holds D for a while once joined, as a player would.
void scriptKeys(const Joiner* p_joiner) {
    zv::InputManager::getInstance().setHeadlessReader(
        [p_joiner, joined_steps = 0](zv::InputSink& input) mutable {
            if (p_joiner->getClient().getState() != zv::ReplicationClient::JOINED) return;
            const int step = joined_steps++;
            if (step == 0) input.deliverKey(zv::Keyboard::D, zv::KEY_PRESSED);
            if (step < SCRIPTED_STEPS_WITH_D) input.deliverKey(zv::Keyboard::D, zv::KEY_HELD);
            if (step == SCRIPTED_STEPS_WITH_D) input.deliverKey(zv::Keyboard::D, zv::KEY_RELEASED);
        });
}

int runPartner(const std::string& address, const std::string& port, bool scripted) {
    zv::Config& config = zv::Config::getInstance();
    config.setNetworking(true);
    config.setWindowTitle("Co-op partner");
    if (scripted) {
        // Beside a host that has the screen.
        config.setDisplay(zv::Display::HEADLESS);
        // A host gone is told from one that only stopped sending once
        // message_timeout has passed quietly: a check need not wait 5 s.
        config.setCommandLineSettings("message_timeout:100,");
    }
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0 || !loadSprites()) {
        game.shutDown();
        return 1;
    }
    const Joiner* p_joiner = new Joiner(address, port, scripted);
    if (scripted) scriptKeys(p_joiner);
    game.run();
    game.shutDown();
    return 0;
}

// ---- The host's side ----

// Starts this program again as a scripted partner, its report coming back
// through a pipe.
bool startPartner(Child& partner, int port, const std::string& name) {
    return partner.start({"coop", "client", "127.0.0.1", std::to_string(port), "scripted"}, name);
}

// Runs the host's side: whether partners join or leave, and in the scripted
// game when it is over.
class Session : public zv::Object {
  public:
    // Scripted, it starts the partners and ends when they have played.
    Session(zv::ReplicationHost* p_host, Scoreboard* p_board, Child* p_partner = nullptr,
            Child* p_refused = nullptr)
        : p_host(p_host), p_board(p_board), p_partner(p_partner), p_refused(p_refused) {
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::KEYBOARD_EVENT);
        p_status = new zv::Text(waitingText(), zv::Vector(40, 12));
        p_status->setOnView();
        p_status->setJustification(zv::CENTER_JUSTIFIED);
        // The host's own words and workings: the partner has its own.
        p_host->setReplicated(p_status, false);
        p_host->setReplicated(this, false);
        p_host->setJoinHandler([this](int client) { joined(client); });
        p_host->setLeaveHandler([this](int) { p_status->setText("Your partner has left"); });
        if (p_partner) startPartner(*p_partner, p_host->getPort(), "partner");
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::KEYBOARD_EVENT) {
            if (isQuit(p_e)) zv::GameManager::getInstance().setGameOver();
            return 1;
        }
        if (p_e->getType() != zv::STEP_EVENT || !p_partner) return 0;
        // Over once the partner has scored and the second was turned away,
        // or at once if the partner has gone.
        if ((p_board->getPartnerPoints() > 0 && p_refused->hasEnded()) || p_partner->hasEnded())
            zv::GameManager::getInstance().setGameOver();
        return 1;
    }

  private:
    std::string waitingText() const {
        std::string text = "Waiting for a partner on port " + std::to_string(p_host->getPort());
        for (const std::string& address : zv::platform::localAddresses())
            text += " " + address;
        return text;
    }

    void joined(int client) {
        p_status->setText("");
        // The partner's client steers it; it leaves when its client does.
        p_host->setControlledBy(new PartnerShip(zv::Vector(20, 10)), client);
        // Full now: a second partner is turned away.
        if (p_refused) startPartner(*p_refused, p_host->getPort(), "refused");
    }

    zv::ReplicationHost* p_host;
    Scoreboard* p_board;
    Child* p_partner;
    Child* p_refused;
    zv::Text* p_status;
};

// Whether each scripted partner saw what it should: the first joined, saw
// the sparks of its scoring and the host leave; the second was refused.
bool checkReports(const std::string& first, const std::string& second) {
    const auto has = [](const std::string& report, const std::string& line) {
        return report.find(line + "\n") != std::string::npos;
    };
    return has(first, "joined") && has(first, "effect sparks") && has(first, "host left") &&
           has(second, "refused: full");
}

int runHost(const std::string& port, bool scripted) {
    zv::Config& config = zv::Config::getInstance();
    config.setNetworking(true);
    config.setWindowTitle("Co-op host");
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0 || !loadSprites()) {
        game.shutDown();
        return 1;
    }
    // One partner at a time; the world owns every object made here.
    auto* p_host = new zv::ReplicationHost(GAME, 1);
    if (p_host->listen(port) != 0) {
        game.shutDown();
        return 1;
    }
    new PilotShip(zv::Vector(40, 18));
    auto* p_board = new Scoreboard;
    // The first star lies in the path of a scripted partner.
    new Star(zv::Vector(30, 10), p_board, p_host);
    Child partner, refused;
    if (scripted)
        new Session(p_host, p_board, &partner, &refused);
    else
        new Session(p_host, p_board);
    game.run();
    // Ending the game closes the partner's connection: it sees the host leave.
    game.shutDown();
    if (!scripted) return 0;

    const std::string partner_report = partner.finish(), refused_report = refused.finish();
    std::printf("partner:\n%srefused partner:\n%s", partner_report.c_str(), refused_report.c_str());
    const bool saw = checkReports(partner_report, refused_report);
    std::printf(saw ? "Each side saw what it should.\n" : "A side did not see what it should.\n");
    return saw && partner.succeeded() && refused.succeeded() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "host") return runHost(argc > 2 ? argv[2] : zv::DEFAULT_PORT, false);
    if (role == "client")
        return runPartner(argc > 2 ? argv[2] : "127.0.0.1", argc > 3 ? argv[3] : zv::DEFAULT_PORT,
                          argc > 4 && std::string(argv[4]) == "scripted");
    // All on this machine, on a port the system picks.
    return runHost("0", true);
}
