#pragma once
/// \class zv::FontGlyphs
/// The window's glyphs drawn from a TrueType font through SFML, bold, at one
/// character size. SFML renders a glyph into the font's texture the first
/// time it is asked for; the printable ASCII ones are rendered at opening.
/// Glyphs are fitted to the cells: a glyph may reach beyond its cell, where
/// a neighbour's background would cut it, so every glyph is narrowed and
/// placed to fit the part of its cell that only its own background covers.
/// The printable ASCII glyphs set the scale and the place; a taller or wider
/// one (an accented capital, a symbol) is squeezed into the box they fill.
/// Pixels are window pixels.

#include <string>

#include <SFML/Graphics/Font.hpp>

#include "engine/display/detail/FontCoverage.h"
#include "engine/display/detail/GlyphSource.h"

namespace zv {

class FontGlyphs : public GlyphSource {
  public:
    /// Loads the font and fits its glyphs to cells of cell_size pixels.
    /// Returns 0, or -1 after logging why not.
    int open(const std::string& file, unsigned int character_size, sf::Vector2f cell_size);

    const std::string& getFile() const override { return file; }
    bool find(char32_t code, CellGlyph& glyph) override;
    bool boxDrawingJoins() const override { return false; }
    const sf::Texture& getTexture() const override;
    sf::Vector2f getFillTexel() const override;

    /// For drawing through sf::Text, which must show what find() describes.
    const sf::Font& getFont() const { return font; }
    unsigned int getCharacterSize() const { return character_size; }
    /// Glyphs are narrowed by this about their text origin, which lies
    /// getGlyphOffset() from the corner of the cell (see DisplayManager).
    float getGlyphScale() const { return glyph_scale; }
    sf::Vector2f getGlyphOffset() const { return glyph_offset; }

  private:
    void fitGlyphs(sf::Vector2f cell_size);

    // Squeezes a glyph whose area reaches out of the fitted box into it.
    void squeezeIntoBox(CellGlyph& glyph) const;

    std::string file;
    sf::Font font;
    FontCoverage coverage;
    unsigned int character_size = 0;
    float glyph_scale = 1;
    sf::Vector2f glyph_offset;
    // Where the fitted glyphs lie, from the glyph origin, at the glyph scale.
    sf::FloatRect fitted_box;
    float cell_width = 0;
};

} // namespace zv
