#pragma once
/// \class zv::TilesetGlyphs
/// The window's glyphs drawn from a bitmap tileset (the setting
/// tileset:FILE) instead of a font: each code point in code page 437 is its
/// tile stretched over its cell, coloured by the cell's colour. Tiles fill
/// their cells, so the tileset's own box drawing joins.

#include <string>

#include <SFML/Graphics/Texture.hpp>

#include "engine/display/detail/GlyphSource.h"
#include "engine/display/detail/Tileset.h"

namespace zv {

class TilesetGlyphs : public GlyphSource {
  public:
    /// Reads the tileset and makes its texture. Returns 0, or -1 after
    /// logging why not.
    int open(const std::string& file);

    const std::string& getFile() const override { return file; }
    bool find(char32_t code, CellGlyph& glyph) override;
    bool boxDrawingJoins() const override { return true; }
    const sf::Texture& getTexture() const override { return texture; }
    sf::Vector2f getFillTexel() const override { return fill_texel; }

  private:
    std::string file;
    Tileset tileset;
    sf::Texture texture;
    sf::Vector2f fill_texel;
};

} // namespace zv
