#pragma once
/// \class zv::GlyphSource
/// Where the window's glyph pictures come from: a TrueType font (FontGlyphs)
/// or a bitmap tileset (TilesetGlyphs), picked once at start-up. A source
/// says how it draws a code point; the GlyphAtlas asks it once per code
/// point and keeps the answer. Every picture of a source lies in its one
/// texture, so a frame of characters is one draw call.

#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

namespace zv {

/// How one character is drawn over its cell's background. Pixels are
/// window pixels, texture areas texture pixels.
struct CellGlyph {
    enum Look : unsigned char {
        BLANK,  ///< nothing over the background
        FONT,   ///< a font glyph, placed from the cell's glyph origin
        TILE,   ///< a tile stretched over the cell
        PIECES, ///< solid pieces: box drawing, blocks, the replacement box
    };
    Look look = BLANK;
    /// Cells taken: 0 (not drawn at all), 1, or 2 for a wide character.
    unsigned char cells = 1;
    /// FONT: where the glyph lands, from the glyph origin.
    sf::FloatRect area;
    /// FONT and TILE: the picture in the texture.
    sf::FloatRect texture_area;
    /// FONT: what makes sf::Text draw the same: its scale, and how far its
    /// position lies from the glyph origin.
    sf::Vector2f text_scale = sf::Vector2f(1, 1);
    sf::Vector2f text_shift;
};

class GlyphSource {
  public:
    virtual ~GlyphSource();

    /// The file the pictures come from, for messages.
    virtual const std::string& getFile() const = 0;
    /// Fills in how the source draws code in glyph.cells cells (its look
    /// and areas); false when the source has no picture for it.
    virtual bool find(char32_t code, CellGlyph& glyph) = 0;
    /// Whether the source's own box-drawing pictures fill their cells, so
    /// that they join (a tileset's do); otherwise they are built from pieces.
    virtual bool boxDrawingJoins() const = 0;

    /// The texture every picture lies in.
    virtual const sf::Texture& getTexture() const = 0;
    /// A point of the texture inside an opaque white area, where solid
    /// fills take their colour from.
    virtual sf::Vector2f getFillTexel() const = 0;
};

} // namespace zv
