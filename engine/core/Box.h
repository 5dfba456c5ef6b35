#pragma once
/// \class zv::Box
/// An axis-aligned rectangle: top-left corner and extents, in world units.
/// Every test counts the edges as inside.

#include "engine/core/Vector.h"

namespace zv {

class Box {
  public:
    Box() = default;
    /// A box with its top-left corner at init_corner, init_horizontal cells wide
    /// and init_vertical cells high.
    Box(Vector init_corner, float init_horizontal, float init_vertical)
        : corner(init_corner), horizontal(init_horizontal), vertical(init_vertical) {}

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

/// min <= value <= max.
inline bool isInRange(float value, float min, float max) {
    return min <= value && value <= max;
}

/// Whether the point lies in the box, edges included.
bool boxContainsPoint(const Box& box, Vector point);

/// Boxes that only touch along an edge or at a corner intersect. Inline: the
/// world's collision tests run it for every pair of objects.
inline bool boxesIntersect(const Box& a, const Box& b) {
    // Two closed ranges overlap when either one starts inside the other.
    auto overlap = [](float a_start, float a_extent, float b_start, float b_extent) {
        return isInRange(a_start, b_start, b_start + b_extent) ||
               isInRange(b_start, a_start, a_start + a_extent);
    };
    const Vector a_corner = a.getCorner();
    const Vector b_corner = b.getCorner();
    return overlap(a_corner.getX(), a.getHorizontal(), b_corner.getX(), b.getHorizontal()) &&
           overlap(a_corner.getY(), a.getVertical(), b_corner.getY(), b.getVertical());
}

} // namespace zv
