#pragma once
/// \class zv::WebFrame
/// The character grid as the pages of a web display show it: the frame
/// being drawn and the frame last shown, and the FRAME message (see
/// WebProtocol.h) that turns the one into the other. Only changed cells go
/// into it, in spans that carry a colour only where it changes, so an
/// unchanged frame makes no message at all. Figures (shapes, particles) are
/// drawn afresh every frame above the cells; cells drawn after a figure over
/// it are named, so the page draws them above it again, as a window does.
/// Positions are grid cells, (0, 0) at the top left; figures are in window
/// pixels, as DisplayManager::drawShape() takes them.

#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "engine/display/detail/cellsDrawn.h"

namespace sf {
class Shape;
}

namespace zv {

class WebFrame {
  public:
    /// A grid of columns x rows blank cells whose backgrounds are
    /// cell_width x cell_height window pixels.
    void resize(int columns, int rows, float cell_width, float cell_height);

    /// Puts a character into a cell of the frame being drawn, as the
    /// terminal does: cells outside the grid are ignored, control
    /// characters show as blanks, a character of no width is not drawn, a
    /// wide one takes the next cell too (U+FFFD in the last column), a value
    /// that is no code point shows as U+FFFD, and a character drawn over
    /// half of a wide one blanks its other half.
    void put(int column, int row, char32_t code, sf::Color color);
    /// Adds a figure above everything drawn so far this frame. Figures with
    /// more than 255 points are left out.
    void putFigure(const sf::Shape& figure);
    /// How far the glyphs of the coming frame are moved, window pixels.
    void setShake(int x, int y);

    /// Appends to out the FRAME message that turns the page from the frame
    /// shown into the frame drawn, or nothing when they look the same; the
    /// frame drawn becomes the frame shown, and the next starts blank.
    void render(std::string& out);
    /// Appends to out the FRAME message that draws the frame shown on a
    /// page that shows nothing yet.
    void renderShown(std::string& out) const;

    int getColumns() const { return columns; }
    int getRows() const { return rows; }

  private:
    using Cell = GridCell;

    void place(int column, int row, Cell cell);
    void splitWide(int column, int row);
    // Appends the spans that turn from into to; from null: a blank grid.
    void appendSpans(const std::vector<Cell>* from, const std::vector<Cell>& to,
                     std::string& out) const;
    void markCovered(const sf::Shape& figure);
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column);
    }

    int columns = 0;
    int rows = 0;
    float cell_width = 1;
    float cell_height = 1;
    std::vector<Cell> drawn;
    std::vector<Cell> shown;
    // This frame's figures as their part of the message, and the last
    // frame's as sent: equal ones are not sent again.
    std::string figures;
    std::uint16_t figure_count = 0;
    std::string shown_figures;
    // Cells under a figure drawn this frame, and those of them drawn since.
    std::vector<bool> covered;
    std::vector<bool> above;
    std::vector<std::uint32_t> above_cells;
    int shake_x = 0;
    int shake_y = 0;
    int shown_shake_x = 0;
    int shown_shake_y = 0;
};

} // namespace zv
