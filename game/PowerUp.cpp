/*
 * A soft pickup that drifts down and removes itself when it meets the hero, leaves the world or
 * hears a wave event. It is only marked for deletion, because it is still running its own handler
 * at that moment.
 */
#include "game/PowerUp.h"

#include "engine/core/EventCollision.h"
#include "engine/core/EventOut.h"
#include "engine/world/WorldManager.h"
#include "game/EventWave.h"
#include "game/collisionInvolves.h"

PowerUp::PowerUp(zv::Vector position) {
    setType("PowerUp");
    setSprite("powerup");
    setPosition(position);
    setVelocity(zv::Vector(0, 0.1f));
    setSolidness(zv::SOFT);
    registerInterest(WAVE_EVENT);
}

int PowerUp::eventHandler(const zv::Event* p_e) {
    const std::string type = p_e->getType();
    if (type == zv::COLLISION_EVENT) {
        // The hero applies the effect in its own handler of this collision.
        if (collisionInvolves(static_cast<const zv::EventCollision*>(p_e), "Hero"))
            zv::WorldManager::getInstance().markForDelete(this);
        // A collision with anything but the hero counts as handled too, and the pickup stays.
        return 1;
    }
    if (type == zv::OUT_EVENT || type == WAVE_EVENT) {
        zv::WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    return 0;
}
