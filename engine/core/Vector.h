#pragma once
/// \class zv::Vector
/// A 2D value in world units (character cells): x to the right, y downwards.

namespace zv {

class Vector {
  public:
    Vector() = default;
    Vector(float init_x, float init_y) : x(init_x), y(init_y) {}

    float getX() const { return x; }
    float getY() const { return y; }
    void setX(float new_x) { x = new_x; }
    void setY(float new_y) { y = new_y; }
    void setXY(float new_x, float new_y);

    /// The length of the vector.
    float getMagnitude() const;
    /// Makes the vector unit length; a zero vector stays zero.
    void normalize();
    /// Multiplies both components by s.
    void scale(float s);
    bool isZero() const;

    /// Inline: the world's collision tests run these for every pair of objects.
    Vector operator+(const Vector& other) const { return Vector(x + other.x, y + other.y); }
    Vector operator-(const Vector& other) const { return Vector(x - other.x, y - other.y); }
    Vector& operator+=(const Vector& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    bool operator==(const Vector& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vector& other) const { return !(*this == other); }

  private:
    float x = 0;
    float y = 0;
};

/// Euclidean distance between two points.
float distance(Vector p1, Vector p2);

} // namespace zv
