// A sprite file: the resource manager reads an animated sprite from a text
// file, and an object shows it; now and then the object throws off a burst
// of particles.
//
// The sprite is examples/data/spinner-spr.txt: a header with the frame
// count, size, colour and slowdown (steps per frame), then every frame's rows
// followed by "end", then a footer.

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/effects/addParticles.h"
#include "engine/resources/ResourceManager.h"
#include "engine/world/Object.h"
#include "examples/DemoEnd.h"

// Steps between two bursts: about one and a half seconds at the default
// 33 ms per step.
const int BURST_EVERY = 45;

class Spinner : public zv::Object {
  public:
    explicit Spinner(zv::Vector position) {
        // Objects share sprites by label; the animation steps through the
        // frames by itself while the object is drawn, and the box takes the
        // sprite's size.
        setSprite("spinner");
        setPosition(position);
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
        // Particles are objects too: the world moves them, and each marks
        // itself for deletion when its lifetime is up.
        if (step % BURST_EVERY == 0)
            zv::addParticles(zv::SPARK_BURST, getPosition(), 3, zv::YELLOW);
        return 1;
    }
};

int main() {
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return 1;
    }
    // Paths are relative to the working directory: run from the project root.
    // On failure the log says why, and exit code 1 fails the example's test.
    zv::ResourceManager& resources = zv::ResourceManager::getInstance();
    if (resources.loadSprite("examples/data/spinner-spr.txt", "spinner") != 0) {
        game.shutDown();
        return 1;
    }
    // In the middle of the default 80 x 24 grid.
    new Spinner(zv::Vector(40, 12));
    // A demo: it ends by itself after 300 steps (10 seconds), or on Q.
    new DemoEnd(300);
    game.run();
    game.shutDown();
    return 0;
}
