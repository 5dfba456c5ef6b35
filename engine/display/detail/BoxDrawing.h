#pragma once
/// \file
/// Box drawing (U+2500 to U+257F) and block elements (U+2580 to U+259F)
/// built from solid pieces instead of taken from a font: each fills its cell
/// edge to edge, so lines join the lines of the cells beside them with no
/// gap and blocks tile, as terminals draw them. The replacement box of a
/// code point with no glyph is drawn the same way. Positions are window
/// pixels.

#include <SFML/Config.hpp>
#include <SFML/System/Vector2.hpp>

namespace zv {

/// A cell in whole pixels: [left, right) x [top, bottom).
struct PixelCell {
    int left;
    int top;
    int right;
    int bottom;
};

/// One solid piece: a quadrilateral (corners top-left, top-right,
/// bottom-left, bottom-right, or any order that makes the same two
/// triangles) and how much of the character's colour covers it (255: all).
struct CellPiece {
    sf::Vector2f corners[4];
    sf::Uint8 alpha;
};

/// Enough pieces for any character drawn this way.
constexpr int MAX_CELL_PIECES = 16;

/// Whether the code point is drawn from pieces.
bool isBoxDrawing(char32_t code);

/// Writes the pieces of a box-drawing or block character in the cell and
/// returns their number. line is the width of a light line in pixels, the
/// same for every cell so that lines keep their width from cell to cell;
/// heavy lines are twice as wide, double lines two light ones a light line
/// apart.
int boxPieces(char32_t code, const PixelCell& cell, int line, CellPiece* pieces);

/// The ASCII character a box-drawing or block character looks most like,
/// for terminals without UTF-8: '-' and '=' for horizontal lines, '|' for
/// vertical ones, '+' where lines meet or turn, '#', ':' or '.' for blocks
/// and shades; 0 for any other code point.
char boxDrawingLookAlike(char32_t code);

/// The replacement for a glyph that does not exist: a box outline inside
/// the cell, in light lines. Returns the number of pieces.
int missingGlyphPieces(const PixelCell& cell, int line, CellPiece* pieces);

} // namespace zv
