#pragma once
// A 2D value in world units (character cells): x to the right, y downwards.

namespace zv {

class Vector {
  public:
    Vector() = default;
    Vector(float init_x, float init_y);

    float getX() const { return x; }
    float getY() const { return y; }
    void setX(float new_x) { x = new_x; }
    void setY(float new_y) { y = new_y; }
    void setXY(float new_x, float new_y);

    float getMagnitude() const;
    // Makes the vector unit length; a zero vector stays zero.
    void normalize();
    void scale(float s);
    bool isZero() const;

    Vector operator+(const Vector& other) const;
    Vector operator-(const Vector& other) const;
    Vector& operator+=(const Vector& other);
    bool operator==(const Vector& other) const;
    bool operator!=(const Vector& other) const;

  private:
    float x = 0;
    float y = 0;
};

// Euclidean distance between two points.
float distance(Vector p1, Vector p2);

} // namespace zv
