#pragma once
/// \class zv::EventCollision
/// Sent straight to both objects when a solid object moves onto another.

#include "engine/core/Event.h"
#include "engine/core/Vector.h"

namespace zv {

class Object;

const std::string COLLISION_EVENT = "zv-collision";

class EventCollision : public Event {
  public:
    /// p_o1 is the object that moved, p_o2 the one it ran into, and
    /// position where p_o1 was moving to.
    EventCollision(Object* p_o1, Object* p_o2, Vector position);

    /// The object that moved.
    Object* getObject1() const;
    /// The object it ran into.
    Object* getObject2() const;
    /// Where the moving object was going to, in world cells.
    Vector getPosition() const;

  private:
    Vector pos;
    Object* p_obj1;
    Object* p_obj2;
};

} // namespace zv
