#pragma once
// Geometry that needs an object or the world manager's view.

#include "engine/core/Box.h"
#include "engine/core/Vector.h"

namespace zv {

class Object;

// The object's box moved to its world position.
Box getWorldBox(const Object* p_o);
// The object's box placed as if the object stood at where.
Box getWorldBox(const Object* p_o, Vector where);

// World position minus the view's corner, and back.
Vector worldToView(Vector world_pos);
Vector viewToWorld(Vector view_pos);

// The normal of the face of p_other that p_mover runs into with its next
// step, pointing towards the mover; each component is -1, 0 or 1.
Vector getNormal(const Object* p_mover, const Object* p_other);

} // namespace zv
