#pragma once
// An axis-aligned rectangle: top-left corner and extents, in world units.
// Every test counts the edges as inside.

#include "engine/core/Vector.h"

namespace zv {

class Box {
  public:
    Box() = default;
    Box(Vector init_corner, float init_horizontal, float init_vertical);

    Vector getCorner() const { return corner; }
    void setCorner(Vector new_corner) { corner = new_corner; }
    float getHorizontal() const { return horizontal; }
    void setHorizontal(float new_horizontal) { horizontal = new_horizontal; }
    float getVertical() const { return vertical; }
    void setVertical(float new_vertical) { vertical = new_vertical; }

    bool operator==(const Box& other) const;
    bool operator!=(const Box& other) const { return !(*this == other); }

  private:
    Vector corner;
    float horizontal = 0;
    float vertical = 0;
};

// min <= value <= max.
bool isInRange(float value, float min, float max);
bool boxContainsPoint(const Box& box, Vector point);
// Boxes that only touch along an edge or at a corner intersect.
bool boxesIntersect(const Box& a, const Box& b);

} // namespace zv
