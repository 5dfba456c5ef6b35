/*
 * Tags a collision with its type and carries both object pointers and the position; it deletes
 * neither object.
 */
#include "engine/core/EventCollision.h"

namespace zv {

EventCollision::EventCollision(Object* p_o1, Object* p_o2, Vector position)
    : pos(position), p_obj1(p_o1), p_obj2(p_o2) {
    setType(COLLISION_EVENT);
}

Object* EventCollision::getObject1() const {
    return p_obj1;
}

Object* EventCollision::getObject2() const {
    return p_obj2;
}

Vector EventCollision::getPosition() const {
    return pos;
}

} // namespace zv
