#pragma once
/// \class zv::TerminalFrame
/// The character grid as a terminal shows it: the frame being drawn and the
/// frame last shown, one cell per grid position, and the escape sequences
/// that turn the one into the other. Only changed cells are written, with
/// the shortest cursor move at hand and a colour only when it changes, so an
/// unchanged frame writes nothing. Positions are grid cells, (0, 0) at the
/// top left; the grid sits at an origin on the terminal. Cells hold one
/// character (a code point) in a foreground colour over the one background;
/// a wide character takes its cell and the next, as terminals draw it, and
/// is written as UTF-8, or as an ASCII look-alike and a blank when the
/// terminal does not speak UTF-8.

#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "engine/display/detail/cellsDrawn.h"

namespace zv {

/// How many colours the terminal shows.
enum class ColorDepth {
    COLORS_16,  ///< the standard sixteen
    COLORS_256, ///< the xterm palette
    TRUE_COLOR, ///< any 24-bit colour
};

class TerminalFrame {
  public:
    /// A grid of columns x rows blank cells in the background colour. The
    /// terminal's contents are then unknown: the next render repaints.
    void resize(int columns, int rows, sf::Color background);
    /// Where the grid's top-left cell lies on the terminal, 0-based.
    void setOrigin(int left, int top);
    void setColorDepth(ColorDepth depth);
    /// On (the default), characters are written as UTF-8; off, as ASCII
    /// look-alikes. The next render repaints.
    void setUtf8(bool utf8);

    /// Puts a character into a cell of the frame being drawn: cells outside
    /// the grid are ignored, control characters show as blanks, a character
    /// of no width (a combining mark) is not drawn, and a wide one takes the
    /// next cell too (U+FFFD in the last column, where it has no room). A
    /// character drawn over part of a wide one blanks its other half. A value
    /// that is no code point (a surrogate, beyond U+10FFFF) shows as U+FFFD.
    void put(int column, int row, char32_t code, sf::Color color);
    /// Appends to out what turns the terminal from the frame shown into the
    /// frame drawn, which becomes the frame shown; the next frame starts blank.
    void render(std::string& out);
    /// The terminal no longer shows the frame (it was cleared or resized):
    /// the next render clears it and writes every cell that is not blank.
    void invalidate();

    int getColumns() const { return columns; }
    int getRows() const { return rows; }

  private:
    using Cell = GridCell;

    // Breaks up a wide character that covers the cell.
    void splitWide(int column, int row);
    bool isWideAt(int column, int row) const;
    void appendCharacter(const Cell& cell, bool wide, std::string& out) const;
    void repaint(std::string& out);
    void moveTo(int column, int row, std::string& out);
    bool canRewrite(int column, int row, int until) const;
    void setPen(sf::Color color, std::string& out);
    // The colour as the terminal shows it: its palette index, or its 24 bits.
    int colorKey(sf::Color color) const;
    void appendColor(int layer, int key, std::string& out) const;
    Cell& drawnAt(int column, int row) { return drawn[index(column, row)]; }
    const Cell& drawnAt(int column, int row) const { return drawn[index(column, row)]; }
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column);
    }

    int columns = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    ColorDepth depth = ColorDepth::TRUE_COLOR;
    bool utf8 = true;
    sf::Color background = sf::Color::Black;
    std::vector<Cell> drawn;
    std::vector<Cell> shown;
    bool shown_known = false;
    // Where the terminal's cursor is, in grid cells, when known.
    bool cursor_known = false;
    int cursor_column = 0;
    int cursor_row = 0;
    // The foreground colour the terminal writes in (its colorKey), when known.
    bool pen_known = false;
    int pen = 0;
};

} // namespace zv
