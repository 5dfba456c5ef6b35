#pragma once
/// \file
/// Geometry that needs an object or the world manager's view.

#include "engine/core/Box.h"
#include "engine/core/Vector.h"
#include "engine/world/Object.h"

namespace zv {

/// The object's box placed as if the object stood at where. Inline: the
/// world's collision tests run it for every pair of objects.
inline Box getWorldBox(const Object* p_o, Vector where) {
    Box box = p_o->getBox();
    box.setCorner(box.getCorner() + where);
    return box;
}

/// The object's box moved to its world position.
inline Box getWorldBox(const Object* p_o) {
    return getWorldBox(p_o, p_o->getPosition());
}

/// World position minus the view's corner, and back.
Vector worldToView(Vector world_pos);
Vector viewToWorld(Vector view_pos);

/// The normal of the face of p_other that p_mover runs into with its next
/// step, pointing towards the mover; each component is -1, 0 or 1.
Vector getNormal(const Object* p_mover, const Object* p_other);

} // namespace zv
