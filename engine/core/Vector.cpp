/*
 * Component arithmetic in float that changes the vector in place; the length and the distance are
 * returned as new values.
 */
#include "engine/core/Vector.h"

#include <cmath>

namespace zv {

void Vector::setXY(float new_x, float new_y) {
    x = new_x;
    y = new_y;
}

float Vector::getMagnitude() const {
    // The sum stays in float; only the root is taken in double.
    float sum_of_squares = x * x + y * y;
    return static_cast<float>(std::sqrt(static_cast<double>(sum_of_squares)));
}

void Vector::normalize() {
    // Taken once before either division, because dividing x first would change the length y needs:
    // (3, 4) has length 5 and becomes (0.6, 0.8).
    float magnitude = getMagnitude();
    if (magnitude > 0) {
        x /= magnitude;
        y /= magnitude;
    }
}

void Vector::scale(float s) {
    x *= s;
    y *= s;
}

bool Vector::isZero() const {
    return x == 0 && y == 0;
}

float distance(Vector p1, Vector p2) {
    float dx = std::fabs(p1.getX() - p2.getX());
    float dy = std::fabs(p1.getY() - p2.getY());
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace zv
