/*
 * Compares the exact type string with both objects, so their order in the collision does not
 * matter.
 */
#include "game/collisionInvolves.h"

#include "engine/world/Object.h"

bool collisionInvolves(const zv::EventCollision* p_collision, const std::string& type) {
    return p_collision->getObject1()->getType() == type ||
           p_collision->getObject2()->getType() == type;
}
