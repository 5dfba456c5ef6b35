/*
 * Compares boxes by corner and extents, and tests a point against a box one axis at a time; both
 * axes must hold.
 */
#include "engine/core/Box.h"

namespace zv {

bool Box::operator==(const Box& other) const {
    return corner == other.corner && horizontal == other.horizontal && vertical == other.vertical;
}

bool boxContainsPoint(const Box& box, Vector point) {
    Vector corner = box.getCorner();
    return isInRange(point.getX(), corner.getX(), corner.getX() + box.getHorizontal()) &&
           isInRange(point.getY(), corner.getY(), corner.getY() + box.getVertical());
}

} // namespace zv
