#pragma once
/// \class zv::Frame
/// One rectangular picture of characters, width x height cells, stored row
/// by row in one string. The empty frame (0 x 0, no characters) stands for
/// "no frame". Drawn centred on a world position, in character cells.

#include <cstddef>
#include <string>

#include "engine/core/Vector.h"
#include "engine/display/Color.h"

namespace zv {

class Frame {
  public:
    Frame() = default;
    /// frame_str is expected to hold width x height characters.
    Frame(int init_width, int init_height, std::string init_frame_str);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::string& getString() const { return frame_str; }

    /// Draws every character but the transparent one (0: none is) in color.
    /// Returns -1 at the first character the display fails to draw.
    int draw(Vector position, Color color, char transparency) const;
    /// The same in red, green and blue bytes.
    int draw(Vector position, sf::Color rgb, char transparency) const;

    /// Calls visit(world_position, ch) for each cell draw() would draw, row by
    /// row from the top. Cells fall on half units for an even width or height.
    /// A non-zero answer stops the walk and gives -1; otherwise gives 0.
    template <typename Visit> int visitCells(Vector position, char transparency, Visit visit) const;

  private:
    int width = 0;
    int height = 0;
    std::string frame_str;
};

template <typename Visit>
int Frame::visitCells(Vector position, char transparency, Visit visit) const {
    const float x_offset = (width - 1) * 0.5f;
    const float y_offset = (height - 1) * 0.5f;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            // A string shorter than its size promises draws only what it holds.
            if (i >= frame_str.size()) return 0;
            const char ch = frame_str[i];
            if (transparency != 0 && ch == transparency) continue;
            const Vector cell(position.getX() + x - x_offset, position.getY() + y - y_offset);
            if (visit(cell, ch) != 0) return -1;
        }
    }
    return 0;
}

} // namespace zv
