#pragma once
/// \file
/// REXPaint's pictures (.xp files), the editor most character-cell artists
/// draw in: a gzip-packed version number and layer count, then for each layer
/// its width and height and its cells column by column, each a 32-bit glyph
/// (a code page 437 character) and a foreground and background colour of
/// three bytes; numbers are little-endian. A cell whose background is
/// magenta (255, 0, 255) is transparent, as REXPaint draws it. The file is
/// outside input: every size is checked, and no more than MAX_XP_BYTES are
/// ever unpacked.

#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>

namespace zv {

/// Bytes an .xp file may unpack to: more than a hundred layers of the largest
/// frame a sprite may have.
constexpr std::size_t MAX_XP_BYTES = 16 * 1024 * 1024;
/// Cells a layer may hold, as a sprite frame may (MAX_FRAME_CELLS).
constexpr int MAX_XP_LAYER_CELLS = 100000;
/// REXPaint draws with at most nine layers; a file may hold a few more.
constexpr int MAX_XP_LAYERS = 64;

struct XpCell {
    uint32_t glyph = 0;
    sf::Color foreground;
    sf::Color background;
    /// REXPaint's transparent cell: a magenta background.
    bool isTransparent() const { return background == sf::Color(255, 0, 255); }
};

/// One layer, its cells row by row from the top (the file's columns turned).
struct XpLayer {
    int width = 0;
    int height = 0;
    std::vector<XpCell> cells;
    const XpCell& at(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
};

struct XpPicture {
    int32_t version = 0;
    std::vector<XpLayer> layers;
};

/// Reads a packed .xp file's bytes. False with one line saying what is wrong
/// (and where, in unpacked bytes) in error.
bool readXp(const std::string& packed, XpPicture& picture, std::string& error);
/// The same from a file.
bool readXpFile(const std::string& filename, XpPicture& picture, std::string& error);
/// Whether the bytes start as gzip data does, as every .xp file does.
bool looksLikeXp(const std::string& start);

} // namespace zv
