#pragma once
/// \class zv::WindowScreen
/// The character grid in a desktop window. Characters drawn during a frame
/// are collected and reach the window in one draw call when the frame is
/// shown, or earlier when something else is drawn into the window in between
/// (drawDirect), so the order of drawing always holds. Glyphs come from the
/// font, narrowed to fit their cells so that no neighbour's background cuts
/// them, or from a tileset (the setting tileset:FILE); box drawing and block
/// elements fill their cells (see GlyphAtlas). Positions are window pixels
/// unless said otherwise.

#include <SFML/Graphics.hpp>

#include "engine/display/detail/BoxDrawing.h"
#include "engine/display/detail/CharacterBatch.h"
#include "engine/display/detail/GlyphAtlas.h"
#include "engine/display/detail/Screen.h"
#include "engine/display/detail/TouchedPixels.h"
#include "engine/display/detail/WindowInput.h"

namespace zv {

class WindowScreen : public Screen {
  public:
    WindowScreen();
    ~WindowScreen() override;

    int open() override;
    void close() override;
    /// Its cell in the background colour, then the glyph: see
    /// DisplayManager::drawCh().
    void drawCh(Vector view_pos, char32_t code, sf::Color color) override;
    int drawShape(const sf::Shape& figure) override;
    int show() override;
    void setShake(int x, int y) override;
    /// The window's input: see WindowInput.
    void readInput(InputSink& sink) override;
    void startReading() override;
    void stopReading() override;

    /// Draws into the window above every character drawn before it this
    /// frame; the area holds every pixel it may touch.
    int drawDirect(const sf::Drawable& drawable, const sf::FloatRect& area);
    sf::RenderWindow* getWindow() const { return window; }
    /// Where a glyph sits in its cell: see DisplayManager::getGlyphScale().
    float getGlyphScale() const { return glyph_scale; }
    sf::Vector2f getGlyphOffset() const { return glyph_offset; }
    /// On, a frame's characters reach the window in one draw call; off,
    /// each is drawn at once as its cell and its glyph.
    void setBatched(bool new_batched);

    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

  private:
    int openGlyphs();
    sf::Vector2f glyphOrigin(Vector pixel, int cells) const;
    PixelCell pixelCell(Vector view_pos, int cells) const;
    // view_pos in cells, pixel its window pixel.
    void drawPlain(Vector view_pos, Vector pixel, const sf::FloatRect& cell, char32_t code,
                   const CellGlyph& glyph, sf::Color color);
    void addGlyph(Vector view_pos, Vector pixel, char32_t code, const CellGlyph& glyph,
                  sf::Color color);
    void flush();

    GlyphAtlas atlas;
    sf::RenderWindow* window = nullptr;
    sf::RectangleShape* rectangle = nullptr;
    sf::Color window_background_color = sf::Color::Black;
    // Draws font glyphs one by one when not batched; null with a tileset.
    sf::Text* text = nullptr;
    float glyph_scale = 1;
    sf::Vector2f glyph_offset;
    bool batched = true;
    int shake_x = 0;
    int shake_y = 0;
    // The frame being drawn.
    CharacterBatch batch;
    TouchedPixels touched;
    WindowInput input;
    // The pieces of the box-drawing character being drawn.
    CellPiece pieces[MAX_CELL_PIECES];
};

} // namespace zv
