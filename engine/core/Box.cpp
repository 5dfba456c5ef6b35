#include "engine/core/Box.h"

namespace zv {

Box::Box(Vector init_corner, float init_horizontal, float init_vertical)
    : corner(init_corner), horizontal(init_horizontal), vertical(init_vertical) {
}

bool Box::operator==(const Box& other) const {
    return corner == other.corner && horizontal == other.horizontal && vertical == other.vertical;
}

bool isInRange(float value, float min, float max) {
    return min <= value && value <= max;
}

bool boxContainsPoint(const Box& box, Vector point) {
    Vector corner = box.getCorner();
    return isInRange(point.getX(), corner.getX(), corner.getX() + box.getHorizontal()) &&
           isInRange(point.getY(), corner.getY(), corner.getY() + box.getVertical());
}

namespace {

// Two closed ranges overlap when either one starts inside the other.
bool rangesOverlap(float a_start, float a_extent, float b_start, float b_extent) {
    return isInRange(a_start, b_start, b_start + b_extent) ||
           isInRange(b_start, a_start, a_start + a_extent);
}

} // namespace

bool boxesIntersect(const Box& a, const Box& b) {
    Vector a_corner = a.getCorner();
    Vector b_corner = b.getCorner();
    return rangesOverlap(a_corner.getX(), a.getHorizontal(), b_corner.getX(), b.getHorizontal()) &&
           rangesOverlap(a_corner.getY(), a.getVertical(), b_corner.getY(), b.getVertical());
}

} // namespace zv
