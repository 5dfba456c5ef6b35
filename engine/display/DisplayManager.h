#pragma once
/// \class zv::DisplayManager
/// Draws the character grid on its screen: a window (the default), or the
/// terminal the program runs in (the setting display:terminal); none when
/// headless. Positions given to the drawing operations are world positions
/// in character cells ("spaces"); they are turned into view positions, then
/// into the screen's own units. In a window, characters drawn during a frame
/// are collected and reach the window in one draw call at the next swap, or
/// earlier when something else is drawn into the window in between
/// (drawDirect), so the order of drawing always holds; glyphs are narrowed to
/// fit their cells, so no neighbour's background cuts them, or come from a
/// tileset (tileset:FILE); box drawing and block elements fill their cells.
/// In a terminal, every character goes to the nearest cell and only the
/// cells that changed are written at the swap, as UTF-8 where the locale
/// says UTF-8 and as ASCII look-alikes elsewhere. Text is UTF-8 throughout.

#include <memory>
#include <string>

#include <SFML/Graphics.hpp>

#include "engine/core/Manager.h"
#include "engine/core/Vector.h"
#include "engine/display/Color.h"

namespace zv {

class Screen;
class WindowScreen;

/// Where drawString() puts a string: starting at, centred on or ending at
/// the position.
enum Justification {
    LEFT_JUSTIFIED,
    CENTER_JUSTIFIED,
    RIGHT_JUSTIFIED,
};

class DisplayManager : public Manager {
  public:
    /// The one display manager, made on first use.
    static DisplayManager& getInstance();

    /// Opens the window, or takes over the terminal, from the configuration;
    /// neither when headless.
    int startUp() override;
    /// Closes the window, or gives the terminal back as it was.
    void shutDown() override;

    /// Draws one character, a Unicode code point: its cell in the background
    /// colour, then the glyph. world_pos is in cells and goes through the
    /// view; its pixel (cells times the cell size, so (0,0) is the window's
    /// top-left corner) is where the glyph's cell begins, rounded down to a
    /// whole pixel and shaken with the screen. The background fill is one
    /// cell, from a tenth of a cell left of and a fifth of a cell below that
    /// pixel, and does not shake. Fractional positions draw between cells. A
    /// cell fill that cannot change a pixel (clear colour over pixels nothing
    /// has drawn on since the last clear) is left out. A wide character takes
    /// two cells and a combining mark none: it is not drawn (see
    /// cellWidth()). In a terminal the character goes to the nearest cell and
    /// does not shake. Returns 0, or -1 when there is no screen (headless or
    /// not started).
    int drawCh(Vector world_pos, char32_t code, Color color) const;
    /// The same in a colour given as red, green and blue bytes.
    int drawCh(Vector world_pos, char32_t code, unsigned char r, unsigned char g,
               unsigned char b) const;
    /// A char stands for itself when it is ASCII; a byte beyond, which is no
    /// character of UTF-8 alone, draws as U+FFFD.
    int drawCh(Vector world_pos, char ch, Color color) const;
    int drawCh(Vector world_pos, char ch, unsigned char r, unsigned char g, unsigned char b) const;
    /// Draws UTF-8 text a character at a time, each in as many cells as it
    /// takes, placed by just: centred and right-justified text is moved by
    /// the cells it takes, not its bytes. Bytes that are not UTF-8 draw as
    /// U+FFFD. Answers as drawCh().
    int drawString(Vector world_pos, std::string str, Justification just, Color color) const;

    /// Draws something other than characters into the window, above every
    /// character drawn before it this frame. The area (window pixels) holds
    /// every pixel it may touch. Returns -1 when there is no window.
    int drawDirect(const sf::Drawable& drawable, const sf::FloatRect& area);
    /// Draws a filled figure set up in window pixels above what was drawn
    /// before it: in a window as drawDirect() does, in a terminal as the
    /// cells it covers. Returns -1 when there is no screen.
    int drawShape(const sf::Shape& figure);

    /// Shows what was drawn since the last call and starts a fresh frame.
    /// Returns 0, or -1 when there is no screen or it cannot be written.
    int swapBuffers();
    /// Shakes the glyphs by up to scale pixels for duration frames; with
    /// additive set, adds to a shake already running.
    void shake(int scale_x, int scale_y, int duration, bool additive = false);

    /// The grid's size in characters.
    int getHorizontal() const;
    int getVertical() const;
    /// The window's size in pixels.
    int getHorizontalPixels() const;
    int getVerticalPixels() const;
    /// Null when headless, in a terminal or not started. Draw into it through
    /// drawDirect: a drawing made on it directly may land under characters
    /// drawn before it, or show through cells drawn after it.
    sf::RenderWindow* getWindow() const;
    /// The window or terminal drawn on; null when headless or not started.
    Screen* getScreen() const { return screen.get(); }
    /// How far glyphs drawn this frame are moved by the shake, pixels.
    int getShakeX() const;
    int getShakeY() const;

    /// Where a glyph sits in its cell: its text origin lies getGlyphOffset()
    /// pixels from the cell's corner (plus the shake), rounded down to whole
    /// pixels so every glyph looks the same at any fractional position, and
    /// the glyph is narrowed by getGlyphScale() about that origin. Window only.
    float getGlyphScale() const;
    sf::Vector2f getGlyphOffset() const;

    /// On (the default), a frame's characters reach the window in one draw
    /// call. Off, every character is drawn at once as two draw calls (its
    /// cell, then its glyph through an sf::Text): the plain way, kept as the
    /// reference the batched picture must match.
    void setBatched(bool new_batched);

    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

  private:
    DisplayManager();
    ~DisplayManager() override;

    int window_horizontal_pixels = 0;
    int window_vertical_pixels = 0;
    int window_horizontal_chars = 0;
    int window_vertical_chars = 0;
    int shake_duration = 0;
    int shake_scale_x = 0;
    int shake_scale_y = 0;
    int shake_x = 0;
    int shake_y = 0;
    bool batched = true;
    std::unique_ptr<Screen> screen;
    // The screen when it is a window, for what only a window can do.
    WindowScreen* window_screen = nullptr;
};

/// Size of one character cell in pixels.
float charWidth();
float charHeight();
/// Between cells and pixels.
Vector spacesToPixels(Vector spaces);
Vector pixelsToSpaces(Vector pixels);
/// One frame's shake displacement for a scale, in pixels: scale + 1 minus
/// twice a random remainder modulo scale + 1. Scales below 0 count as 0.
int shakeDisplacement(int scale);

} // namespace zv
