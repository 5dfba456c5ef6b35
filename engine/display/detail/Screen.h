#pragma once
/// \class zv::Screen
/// Where the character grid is drawn and input comes from: a window, or the
/// terminal the program runs in. The display manager owns one while started
/// (none when headless), turns world positions into view positions before
/// drawing, and keeps what every screen shares: the grid's size and the
/// shake. A screen is the source of its own input too (see InputSource).
/// Adding a screen is one class and one line where the display manager
/// picks it.

#include <SFML/Graphics/Color.hpp>

#include "engine/core/Vector.h"
#include "engine/display/InputSource.h"

namespace sf {
class Shape;
}

namespace zv {

class Screen : public InputSource {
  public:
    virtual ~Screen();

    /// Opens from the configuration. Returns 0, or -1 after logging why not.
    virtual int open() = 0;
    /// Closes and gives back what open() took.
    virtual void close() = 0;

    /// Draws one character, a Unicode code point, at a view position in
    /// cells; fractional positions are allowed. A wide character takes this
    /// cell and the next (see cellWidth()).
    virtual void drawCh(Vector view_pos, char32_t code, sf::Color color) = 0;
    /// Draws a filled figure set up in window pixels (cells times the cell
    /// size, as spacesToPixels() gives). Returns 0, or -1 when it cannot.
    virtual int drawShape(const sf::Shape& figure) = 0;
    /// Shows what was drawn since the last call and starts a fresh frame.
    /// Returns 0, or -1 when it cannot.
    virtual int show() = 0;
    /// How far the characters of the coming frame are moved by the shake,
    /// pixels. Screens without pixels ignore it.
    virtual void setShake(int /*x*/, int /*y*/) {}
};

} // namespace zv
