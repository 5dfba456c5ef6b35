// Moving and colliding: objects move by their velocity, solid ones collide,
// and an object that leaves the world is deleted.
//
// Two HARD balls roll towards each other, bounce and roll off the screen;
// a SOFT cloud drifts through both of them. Every collision is written to
// the log, zorvane.log.

#include <string>

#include "engine/core/EventCollision.h"
#include "engine/core/EventOut.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "examples/DemoEnd.h"

// Something that drifts across the screen, drawn as a short text.
class Thing : public zv::Object {
  public:
    Thing(const std::string& look, zv::Color color, zv::Solidness solidness, zv::Vector position,
          zv::Vector velocity)
        : look(look), color(color) {
        // The type names the object in the other one's reports.
        setType(look);
        setSolidness(solidness);
        setPosition(position);
        // Cells per step: the world manager moves the object every step.
        setVelocity(velocity);
        // The box is what collides: over the cells drawString fills when it
        // centres the look on the position, a hair short of each edge (like
        // the default one-cell box) so that neighbours do not touch.
        const int length = static_cast<int>(look.size());
        setBox(zv::Box(zv::Vector(-(length / 2) - 0.5f, -0.5f), length - 0.01f, 0.99f));
    }

    // Collision and out-of-world events come without registering for them.
    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::COLLISION_EVENT) {
            collide(static_cast<const zv::EventCollision*>(p_e));
            return 1;
        }
        if (p_e->getType() == zv::OUT_EVENT) {
            zv::LogManager::getInstance().writeLog("%s left the world", look.c_str());
            // Never delete an object yourself: the world deletes it at the
            // end of this step's update.
            zv::WorldManager::getInstance().markForDelete(this);
            return 1;
        }
        return 0;
    }

    int draw() override {
        return zv::DisplayManager::getInstance().drawString(getPosition(), look,
                                                            zv::CENTER_JUSTIFIED, color);
    }

  private:
    void collide(const zv::EventCollision* p_collision) {
        // Both objects get the event; the one that moved reports it. While
        // two boxes overlap, every step's move is a collision again.
        const bool moved = p_collision->getObject1() == this;
        Object* p_other = moved ? p_collision->getObject2() : p_collision->getObject1();
        if (moved)
            zv::LogManager::getInstance().writeLog("%s ran into %s", look.c_str(),
                                                   p_other->getType().c_str());
        // HARD stops HARD: the move did not happen, so turn round. SOFT
        // objects never block and pass through everything.
        if (getSolidness() == zv::HARD && p_other->getSolidness() == zv::HARD) {
            zv::Vector velocity = getVelocity();
            velocity.scale(-1);
            setVelocity(velocity);
        }
    }

    std::string look;
    zv::Color color;
};

int main() {
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return 1;
    }
    // The world owns what we create: no delete here, it goes at shutDown()
    // or when marked for deletion. The grid is 80 x 24 cells by default.
    new Thing("@", zv::YELLOW, zv::HARD, zv::Vector(10, 12), zv::Vector(0.5f, 0));
    new Thing("#", zv::CYAN, zv::HARD, zv::Vector(70, 12), zv::Vector(-0.5f, 0));
    new Thing("~~~", zv::WHITE, zv::SOFT, zv::Vector(25, 12), zv::Vector(0.2f, 0));
    // A demo: it ends by itself after 300 steps (10 seconds), or on Q.
    new DemoEnd(300);
    game.run();
    game.shutDown();
    return 0;
}
