// Starter: a ship you fly round the screen with the arrow keys or W, A, S, D
// to catch the stars. Q quits. Grow your own game from here: derive more
// objects from zv::Object, load their sprites in main() and create them
// before run().
//
// Usage: starter [--record FILE | --replay FILE] [steps]
//   steps            the game ends by itself after that many (a quick
//                    check that it runs)
//   --record FILE    records the game into FILE
//   --replay FILE    replays FILE step by step; exit code 1 where it differs

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The whole engine.
#include "engine/zorvane.h"

namespace {

// Cells per step while a key is held. A cell is about two and a half times
// as tall as it is wide, so the ship moves fewer cells up and down.
const float SPEED_X = 1.0f;
const float SPEED_Y = 0.4f;

// Whether the whole box stands inside the world.
bool insideWorld(const zv::Box& box) {
    const zv::Box world = zv::WorldManager::getInstance().getBoundary();
    const zv::Vector corner = box.getCorner();
    const zv::Vector world_corner = world.getCorner();
    return corner.getX() >= world_corner.getX() && corner.getY() >= world_corner.getY() &&
           corner.getX() + box.getHorizontal() <= world_corner.getX() + world.getHorizontal() &&
           corner.getY() + box.getVertical() <= world_corner.getY() + world.getVertical();
}

} // namespace

// The score, in the top left corner of the screen whatever the view shows.
class Score : public zv::Text {
  public:
    Score() : zv::Text("Stars: 0", zv::Vector(1, 0)) {
        setOnView();
        setColor(zv::YELLOW);
    }
    void add() { setText("Stars: " + std::to_string(++stars)); }

  private:
    int stars = 0;
};

// A star to catch: a one-character text that the ship runs into. It shows
// up somewhere else each time it is caught.
class Star : public zv::Text {
  public:
    explicit Star(Score* p_score) : zv::Text("*"), p_score(p_score) {
        setType("Star");
        // Texts never collide; this one is touched, but never in the way.
        setSolidness(zv::SOFT);
        setColor(zv::YELLOW);
        jump();
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::COLLISION_EVENT) return 0;
        p_score->add();
        jump();
        return 1;
    }

  private:
    void jump() {
        // Random numbers come from the engine's generator, which a
        // recording replays.
        const zv::Box world = zv::WorldManager::getInstance().getBoundary();
        const int columns = static_cast<int>(world.getHorizontal());
        const int rows = static_cast<int>(world.getVertical());
        setPosition(zv::Vector(static_cast<float>(zv::randomInt(1, columns - 2)),
                               static_cast<float>(zv::randomInt(1, rows - 3))));
    }

    Score* p_score;
};

class Ship : public zv::Object {
  public:
    Ship() {
        setType("Ship");
        // The sprite "ship" was loaded in main(); the box takes its size.
        setSprite("ship");
        const zv::Box world = zv::WorldManager::getInstance().getBoundary();
        setPosition(zv::Vector(world.getHorizontal() / 2, world.getVertical() / 2));
        // Every step the ship asks which keys are down; a key going down
        // also arrives as a keyboard event, which Q is read from.
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::KEYBOARD_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            steer();
            return 1;
        }
        if (p_e->getType() != zv::KEYBOARD_EVENT) return 0;
        const auto* p_key = static_cast<const zv::EventKeyboard*>(p_e);
        if (p_key->getKeyboardAction() == zv::KEY_PRESSED && p_key->getKey() == zv::Keyboard::Q)
            zv::GameManager::getInstance().setGameOver();
        return 1;
    }

  private:
    void steer() {
        const zv::InputManager& input = zv::InputManager::getInstance();
        const auto down = [&input](zv::Keyboard::Key key, zv::Keyboard::Key other) {
            return input.isKeyDown(key) || input.isKeyDown(other);
        };
        if (down(zv::Keyboard::LEFT_ARROW, zv::Keyboard::A)) move(zv::Vector(-SPEED_X, 0));
        if (down(zv::Keyboard::RIGHT_ARROW, zv::Keyboard::D)) move(zv::Vector(SPEED_X, 0));
        if (down(zv::Keyboard::UP_ARROW, zv::Keyboard::W)) move(zv::Vector(0, -SPEED_Y));
        if (down(zv::Keyboard::DOWN_ARROW, zv::Keyboard::S)) move(zv::Vector(0, SPEED_Y));
    }

    // The world lets an object leave the screen; the ship stays on it.
    void move(zv::Vector by) {
        const zv::Vector where = getPosition() + by;
        if (insideWorld(zv::getWorldBox(this, where)))
            zv::WorldManager::getInstance().moveObject(this, where);
    }
};

// Ends the game after a number of steps.
class StepLimit : public zv::Object {
  public:
    explicit StepLimit(long steps) : steps_left(steps) {
        // Not part of the scene: it never collides and is never drawn.
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        if (--steps_left <= 0) zv::GameManager::getInstance().setGameOver();
        return 1;
    }

  private:
    long steps_left;
};

int main(int argc, char* argv[]) {
    long steps = 0;
    std::string record, replay;
    for (int i = 1; i < argc; i++) {
        const bool file_option =
            std::strcmp(argv[i], "--record") == 0 || std::strcmp(argv[i], "--replay") == 0;
        if (file_option && i + 1 < argc) {
            std::string& file = std::strcmp(argv[i], "--record") == 0 ? record : replay;
            file = argv[++i];
            continue;
        }
        char* end = nullptr;
        steps = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || steps <= 0) {
            std::fprintf(stderr, "usage: %s [--record FILE | --replay FILE] [steps]\n", argv[0]);
            return 2;
        }
    }
    // Recording or replaying is one call before startUp(), and main()
    // returns the replay's verdict at the end.
    zv::Replay& recorder = zv::Replay::getInstance();
    if (!record.empty() && !replay.empty()) {
        std::fprintf(stderr, "%s: cannot record while replaying\n", argv[0]);
        return 2;
    }
    if (!record.empty() && recorder.record(record, "Starter") != 0) return 1;
    if (!replay.empty() && recorder.play(replay, "Starter", false) != 0) return 1;

    // What the game decides itself, before the engine starts; the
    // configuration file holds the rest.
    zv::Config::getInstance().setWindowTitle("Starter");
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return 1;
    }
    // Relative to the working directory; the log says why a load failed.
    if (zv::ResourceManager::getInstance().loadSprite("sprites/ship-spr.txt", "ship") != 0) {
        game.shutDown();
        return 1;
    }
    // The world owns every object: no delete, they go at shutDown().
    new Ship;
    new Star(new Score);
    auto* p_help = new zv::Text("Arrows or W, A, S, D fly the ship.  Q quits.", zv::Vector(40, 23));
    p_help->setOnView();
    p_help->setJustification(zv::CENTER_JUSTIFIED);
    if (steps > 0) new StepLimit(steps);
    game.run();
    game.shutDown();
    return recorder.getExitCode();
}
