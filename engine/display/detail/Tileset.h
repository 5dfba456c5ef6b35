#pragma once
/// \class zv::Tileset
/// A bitmap font: a PNG image of 16 x 16 equal tiles, one glyph each, in the
/// order of code page 437, the layout of libtcod's and most roguelike
/// tilesets (tile 0x41 is 'A', 0xC4 is '─', 0xDB is '█'). Glyphs are light on
/// dark or on transparent pixels: reading makes every pixel white, opaque as
/// it was bright (and as it was opaque), so that the colour of a cell paints
/// its glyph; the classic key colour, pure magenta, is transparent. Only the
/// image is kept, in memory: a window makes its texture. PNG is read through
/// libpng.

#include <cstddef>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

namespace zv {

/// Tiles on each side of a tileset.
constexpr int TILESET_TILES = 16;
/// The largest side of a tileset, in pixels: tiles of up to 128 pixels.
constexpr unsigned int MAX_TILESET_PIXELS = 2048;
/// The largest tileset file read.
constexpr std::size_t MAX_TILESET_BYTES = 16 * 1024 * 1024;

class Tileset {
  public:
    /// Reads a tileset file. Returns an empty string, or why the file is no
    /// tileset, as the end of a sentence that begins with its name ("is
    /// not a PNG image").
    std::string loadFromFile(const std::string& file);
    /// The same from the bytes of a file.
    std::string loadFromMemory(const void* data, std::size_t size);

    /// White pixels, opaque where the glyphs are.
    const sf::Image& getImage() const { return image; }
    /// One tile's size in pixels.
    sf::Vector2u getTileSize() const { return tile_size; }

    /// The tile that shows a code point, or -1 if none does.
    int tileOf(char32_t code) const;
    /// Where a tile lies in the image.
    sf::IntRect tileArea(int tile) const;
    /// Whether a tile has no opaque pixel at all.
    bool isEmpty(int tile) const { return empty[static_cast<std::size_t>(tile)]; }

  private:
    void makeWhite();

    sf::Image image;
    sf::Vector2u tile_size;
    std::vector<bool> empty;
};

} // namespace zv
