#pragma once
/// \class zv::Shape
/// A filled figure (circle, square or triangle) drawn in pixels at an
/// object's world position, after its sprite. A plain value: every object
/// holds a copy of its own. Sizes are in pixels. Every shape is drawn
/// through one shared SFML circle shape, so drawing allocates nothing.

#include <cstddef>

#include "engine/core/Vector.h"
#include "engine/display/Color.h"

namespace zv {

/// A fixed underlying type: setType takes any int and refuses the others.
enum ShapeType : int {
    UNDEFINED_SHAPE = -1, ///< not drawn
    CIRCLE,
    SQUARE,
    TRIANGLE,
};

/// How the shared SFML circle shape is set up to draw one figure.
struct ShapeGeometry {
    std::size_t point_count;
    float radius;   ///< pixels
    float rotation; ///< degrees, about the origin
    Vector origin;  ///< window pixels of the SFML shape's local top-left corner
};

/// The figure of a type and size for an object at the given window pixel.
/// Circles get one point per pixel of size, 3 to 10; squares shrink with
/// the font scale. Undefined types get a zero radius.
ShapeGeometry shapeGeometry(ShapeType type, float size, float font_scale, Vector pixel);

class Shape {
  public:
    /// A white circle of the default size: the font scale times the smaller
    /// side of a character cell, truncated to whole pixels.
    Shape();

    /// Accepts UNDEFINED_SHAPE..TRIANGLE; logs and ignores any other value.
    void setType(int new_type);
    ShapeType getType() const { return type; }
    /// A named colour; its bytes are filled in when the shape is drawn.
    void setColor(Color new_color);
    /// Explicit bytes: the colour becomes CUSTOM.
    void setColor(unsigned char r, unsigned char g, unsigned char b);
    Color getColor() const { return color; }
    unsigned char getRed() const { return red; }
    unsigned char getGreen() const { return green; }
    unsigned char getBlue() const { return blue; }
    void setSize(float new_size) { size = new_size; }
    float getSize() const { return size; }
    void setOpacity(unsigned char new_opacity) { opacity = new_opacity; }
    unsigned char getOpacity() const { return opacity; }

    /// Draws the figure at a world position on the display's screen (in a
    /// terminal, as the cells it covers). Returns 0, or -1 when there is no
    /// screen (headless or not started).
    int draw(Vector position);

  private:
    Color color = WHITE;
    // Kept white until a draw or setColor gives them a colour's bytes.
    unsigned char red = 255;
    unsigned char green = 255;
    unsigned char blue = 255;
    ShapeType type = CIRCLE;
    float size;
    unsigned char opacity = 255;
};

} // namespace zv
