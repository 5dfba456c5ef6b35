#pragma once
/// \class zv::Frame
/// One rectangular picture of characters, width x height cells, stored row
/// by row in one UTF-8 string. Characters take the cells cellWidth() gives
/// them: a wide one two, a combining mark none (it is not drawn). The empty
/// frame (0 x 0, no characters) stands for "no frame". Drawn centred on a
/// world position, in character cells.

#include <string>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/display/Color.h"
#include "engine/text/cellWidth.h"
#include "engine/text/utf8.h"

namespace zv {

class Frame {
  public:
    Frame() = default;
    /// frame_str is expected to fill width x height cells, row after row.
    Frame(int init_width, int init_height, std::string init_frame_str);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::string& getString() const { return frame_str; }
    /// The UTF-8 text of one row (from 0), as laid out in cells: a combining
    /// mark stays with the character before it. Empty beyond the last row.
    std::string getRow(int row) const;

    /// Draws every character but the transparent one (0: none is) in color.
    /// Returns -1 at the first character the display fails to draw.
    int draw(Vector position, Color color, char32_t transparency) const;
    /// The same in red, green and blue bytes.
    int draw(Vector position, sf::Color rgb, char32_t transparency) const;

    /// Calls visit(world_position, code) for each character draw() would
    /// draw, row by row from the top, at the first of its cells. Cells fall
    /// on half units for an even width or height. A string that does not fill
    /// the frame draws what it holds; a wide character with one cell left in
    /// its row shows as U+FFFD in that cell; bytes that are not UTF-8 as
    /// U+FFFD. A non-zero answer stops the walk and gives -1; otherwise 0.
    template <typename Visit>
    int visitCells(Vector position, char32_t transparency, Visit visit) const;

  private:
    int width = 0;
    int height = 0;
    std::string frame_str;
};

template <typename Visit>
int Frame::visitCells(Vector position, char32_t transparency, Visit visit) const {
    const float x_offset = (width - 1) * 0.5f;
    const float y_offset = (height - 1) * 0.5f;
    int column = 0;
    int row = 0;
    for (std::string_view rest = frame_str; !rest.empty() && row < height;) {
        const Utf8Char read = readUtf8(rest);
        rest.remove_prefix(read.length);
        int cells = cellWidth(read.code);
        if (cells == 0) continue;
        char32_t code = read.code;
        if (column + cells > width) {
            code = REPLACEMENT_CHARACTER;
            cells = width - column;
        }
        if (transparency == 0 || code != transparency) {
            const Vector cell(position.getX() + column - x_offset,
                              position.getY() + row - y_offset);
            if (visit(cell, code) != 0) return -1;
        }
        column += cells;
        if (column >= width) {
            column = 0;
            row++;
        }
    }
    return 0;
}

} // namespace zv
