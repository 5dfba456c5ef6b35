#include "engine/display/Shape.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/CircleShape.hpp>

#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "engine/world/WorldGeometry.h"

namespace zv {

namespace {

// Before the display has started it knows no cell size (its 0 / 0 is not
// a number): such a shape has size 0 until it is given one.
float defaultSize() {
    const float cell = std::trunc(std::min(charWidth(), charHeight()));
    if (!std::isfinite(cell)) return 0;
    return Config::getInstance().getFontScale() * cell;
}

// One circle shape, set up anew for every figure drawn. It holds only
// vertices, no graphics resources, so being destroyed at exit after the
// window is harmless.
sf::CircleShape& sharedCircle() {
    static sf::CircleShape circle(0, 30);
    return circle;
}

// One point per pixel of size, at least a triangle and at most a decagon.
// Clamped as a float first: a huge or NaN size must not reach the
// conversion (NaN compares false, so max returns 3 for it).
std::size_t circlePoints(float size) {
    return static_cast<std::size_t>(std::max(3.0f, std::min(size, 10.0f)));
}

} // namespace

ShapeGeometry shapeGeometry(ShapeType type, float size, float font_scale, Vector pixel) {
    const Vector centred(pixel.getX() - size * 0.5f, pixel.getY() - size * 0.5f);
    switch (type) {
    case CIRCLE:
        return {circlePoints(size), size, 0, centred};
    case SQUARE:
        return {4, size / font_scale, 45,
                Vector(pixel.getX() + size * 0.5f, pixel.getY() - size / 1.75f)};
    case TRIANGLE:
        return {3, size * 0.5f, 0, centred};
    default:
        return {3, 0, 0, pixel};
    }
}

Shape::Shape() : size(defaultSize()) {
}

void Shape::setType(int new_type) {
    if (new_type < UNDEFINED_SHAPE || new_type > TRIANGLE) {
        LogManager::getInstance().writeLog("Shape::setType(): Unknown shape type %d. Ignoring.",
                                           new_type);
        return;
    }
    type = static_cast<ShapeType>(new_type);
}

void Shape::setColor(Color new_color) {
    color = new_color;
}

void Shape::setColor(unsigned char r, unsigned char g, unsigned char b) {
    red = r;
    green = g;
    blue = b;
    color = CUSTOM;
}

int Shape::draw(Vector position) {
    DisplayManager& display = DisplayManager::getInstance();
    if (!display.getScreen()) {
        LogManager::getInstance().writeLog(5, "Shape::draw(): DisplayManager window not defined.");
        return -1;
    }
    if (type == UNDEFINED_SHAPE) return 0;

    const Vector pixel = spacesToPixels(worldToView(position));
    // A named colour's bytes stay in the shape; CUSTOM keeps its own.
    colorToRGB(color, red, green, blue);
    const ShapeGeometry geometry =
        shapeGeometry(type, size, Config::getInstance().getFontScale(), pixel);

    sf::CircleShape& circle = sharedCircle();
    circle.setPointCount(geometry.point_count);
    circle.setRadius(geometry.radius);
    // Set for every figure: a square's turn must not carry over to the next.
    circle.setRotation(geometry.rotation);
    circle.setPosition(geometry.origin.getX(), geometry.origin.getY());
    circle.setFillColor(sf::Color(red, green, blue, opacity));
    LogManager::getInstance().writeLog(20, "Shape::draw(): Drawing at (%.2f, %.2f)", pixel.getX(),
                                       pixel.getY());
    // Through the display: the characters drawn before it must lie under it.
    return display.drawShape(circle);
}

} // namespace zv
