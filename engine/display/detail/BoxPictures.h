#pragma once
/// \class zv::BoxPictures
/// Box drawing and block elements drawn once for each cell size into a strip
/// of pictures, where one textured quad draws a character more cheaply than
/// its solid pieces do: a software rasteriser's cost goes with the quads and
/// the pixels they cover, so a junction of double lines is one quad over its
/// ink instead of eight. A picture holds the very pixels its pieces would
/// cover, so lines still meet their neighbours' edge to edge. Sizes are
/// whole pixels; the strip's pixels are white, their alpha the coverage.

#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include "engine/display/detail/BoxDrawing.h"

namespace zv {

/// A character drawn as one picture: where it lands in the window and
/// where it lies in the strip.
struct CellPicture {
    sf::FloatRect area;
    sf::FloatRect strip_area;
};

class BoxPictures {
  public:
    /// Room for every box-drawing character in cells of up to cell_size
    /// pixels (each side rounded up), in a few sizes each; light lines of
    /// line_width pixels. Forgets the pictures drawn before.
    void open(sf::Vector2u cell_size, int line_width);

    /// How a box-drawing or block character is drawn in a cell: returns
    /// the number of its pieces, written to out, or 0 when it is drawn as
    /// the picture instead.
    int find(char32_t code, const PixelCell& cell, CellPiece* out, CellPicture& picture);

    /// The strip: pictures are added to it as they are first met.
    const sf::Image& getStrip() const { return strip; }
    /// Whether a picture was added since the last call.
    bool takeChanged();

  private:
    // A character in one cell size: its pieces, or the picture of them.
    struct Sized {
        int width = 0; // 0: not worked out yet
        int height = 0;
        bool as_pieces = true;
        sf::IntRect ink;          // from the cell's top-left corner
        sf::FloatRect strip_area; // the ink in the strip
    };

    const Sized* sized(char32_t code, int width, int height);
    void workOut(char32_t code, Sized& entry);
    sf::IntRect paint(const CellPiece* pieces, int count, int width, int height, sf::Vector2u at);

    sf::Image strip;
    sf::Vector2u slot;
    unsigned int slots_per_row = 1;
    unsigned int slots_used = 0;
    int line = 1;
    bool changed = false;
    std::vector<Sized> entries;
};

} // namespace zv
