#include "engine/display/detail/WebFrame.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Shape.hpp>

#include "engine/display/detail/WebProtocol.h"
#include "engine/display/detail/cellsDrawn.h"

namespace zv {

namespace {

// Unchanged cells this many or fewer between two changed ones are sent
// again: a new span costs at least two bytes, a cell in the pen's colour
// one.
constexpr int MAX_REWRITE = 2;

// Figures are placed in quarter pixels; farther than this they are off
// every window.
constexpr float QUARTERS = 4;
constexpr float MAX_COORDINATE = 32767;

// What the right half of a wide character holds, as the page reads it.
constexpr char32_t WIDE_RIGHT = 0;

// A blank, and the right half of a wide character: background only.
bool isBlank(char32_t code) {
    return code == ' ' || code == WIDE_RIGHT;
}

bool isControl(char32_t code) {
    return code < ' ' || (code >= 0x7f && code < 0xa0);
}

void appendVarint(std::uint32_t value, std::string& out) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void appendU16(int value, std::string& out) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void appendRgb(sf::Color color, std::string& out) {
    out += static_cast<char>(color.r);
    out += static_cast<char>(color.g);
    out += static_cast<char>(color.b);
}

bool fitsCoordinate(float value) {
    return std::fabs(value * QUARTERS) <= MAX_COORDINATE;
}

int quarters(float value) {
    return static_cast<int>(std::lround(value * QUARTERS));
}

int clampShake(int value) {
    return std::clamp(value, -127, 127);
}

} // namespace

void WebFrame::resize(int new_columns, int new_rows, float new_cell_width, float new_cell_height) {
    columns = new_columns;
    rows = new_rows;
    cell_width = new_cell_width;
    cell_height = new_cell_height;
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    drawn.assign(cells, Cell{});
    shown.assign(cells, Cell{});
    covered.assign(cells, false);
    above.assign(cells, false);
    above_cells.clear();
    figures.clear();
    figure_count = 0;
    shown_figures.assign(4, '\0'); // no figures, no cells above them
}

void WebFrame::put(int column, int row, char32_t code, sf::Color color) {
    if (column < 0 || column >= columns || row < 0 || row >= rows) return;
    const int cells = cellsDrawn(code, column, columns);
    if (cells == 0) return;
    splitWide(column, row);
    if (cells == 2) splitWide(column + 1, row);
    // One kind of blank, so that a blank in another colour is no change.
    const bool blank = code == ' ' || isControl(code);
    place(column, row, blank ? Cell{} : Cell{code, color});
    if (cells == 2) place(column + 1, row, Cell{WIDE_RIGHT, sf::Color::Black});
}

void WebFrame::place(int column, int row, Cell cell) {
    const std::size_t i = index(column, row);
    drawn[i] = cell;
    if (covered[i] && !above[i]) {
        above[i] = true;
        above_cells.push_back(static_cast<std::uint32_t>(i));
    }
}

// A character drawn over half of a wide one takes the whole of it away.
void WebFrame::splitWide(int column, int row) {
    if (drawn[index(column, row)].code == WIDE_RIGHT)
        drawn[index(column - 1, row)] = Cell{};
    else if (column + 1 < columns && drawn[index(column + 1, row)].code == WIDE_RIGHT)
        drawn[index(column + 1, row)] = Cell{};
}

void WebFrame::putFigure(const sf::Shape& figure) {
    const std::size_t points = figure.getPointCount();
    if (points == 0 || points > 255 || figure_count == 0xffff) return;
    const sf::Transform& transform = figure.getTransform();
    const sf::Color fill = figure.getFillColor();
    const auto* circle = dynamic_cast<const sf::CircleShape*>(&figure);
    const bool regular = circle && figure.getScale().x == figure.getScale().y;

    std::string bytes;
    appendRgb(fill, bytes);
    bytes += static_cast<char>(fill.a);
    bytes += static_cast<char>(points);
    if (regular) {
        const float radius = circle->getRadius();
        const sf::Vector2f centre = transform.transformPoint(radius, radius);
        const float scaled_radius = radius * std::fabs(figure.getScale().x);
        if (!fitsCoordinate(centre.x) || !fitsCoordinate(centre.y) ||
            !fitsCoordinate(scaled_radius))
            return;
        // A circle's first point is straight up, turned with the figure.
        const float turns = figure.getRotation() / 360 - 0.25f;
        const float angle = turns - std::floor(turns);
        bytes += static_cast<char>(web::REGULAR);
        appendU16(quarters(centre.x), bytes);
        appendU16(quarters(centre.y), bytes);
        appendU16(quarters(scaled_radius), bytes);
        appendU16(static_cast<int>(angle * 65536) & 0xffff, bytes);
    } else {
        bytes += static_cast<char>(web::POLYGON);
        for (std::size_t i = 0; i < points; i++) {
            const sf::Vector2f point = transform.transformPoint(figure.getPoint(i));
            if (!fitsCoordinate(point.x) || !fitsCoordinate(point.y)) return;
            appendU16(quarters(point.x), bytes);
            appendU16(quarters(point.y), bytes);
        }
    }
    figures += bytes;
    figure_count++;
    markCovered(figure);
}

// The cells whose backgrounds the figure's bounds reach.
void WebFrame::markCovered(const sf::Shape& figure) {
    const sf::FloatRect bounds = figure.getGlobalBounds();
    const float left = bounds.left + cell_width / 10;
    const float top = bounds.top - cell_height / 5;
    const int first_column = std::max(0, static_cast<int>(std::floor(left / cell_width)));
    const int last_column =
        std::min(columns - 1, static_cast<int>(std::floor((left + bounds.width) / cell_width)));
    const int first_row = std::max(0, static_cast<int>(std::floor(top / cell_height)));
    const int last_row =
        std::min(rows - 1, static_cast<int>(std::floor((top + bounds.height) / cell_height)));
    for (int row = first_row; row <= last_row; row++)
        for (int column = first_column; column <= last_column; column++)
            covered[index(column, row)] = true;
}

void WebFrame::setShake(int x, int y) {
    shake_x = clampShake(x);
    shake_y = clampShake(y);
}

void WebFrame::render(std::string& out) {
    std::string section;
    appendU16(figure_count, section);
    section += figures;
    std::sort(above_cells.begin(), above_cells.end());
    appendU16(static_cast<int>(above_cells.size()), section);
    std::uint32_t previous = 0;
    for (std::uint32_t cell : above_cells) {
        appendVarint(cell - previous, section);
        previous = cell;
    }

    const bool shake_changed = shake_x != shown_shake_x || shake_y != shown_shake_y;
    const bool figures_changed = section != shown_figures;
    const std::size_t start = out.size();
    out += static_cast<char>(web::FRAME);
    out +=
        static_cast<char>((shake_changed ? web::SHAKE : 0) | (figures_changed ? web::FIGURES : 0));
    if (shake_changed) {
        out += static_cast<char>(static_cast<signed char>(shake_x));
        out += static_cast<char>(static_cast<signed char>(shake_y));
    }
    if (figures_changed) out += section;
    const std::size_t spans = out.size();
    appendSpans(&shown, drawn, out);
    if (!shake_changed && !figures_changed && out.size() == spans) out.resize(start);

    shown.swap(drawn);
    drawn.assign(drawn.size(), Cell{});
    shown_figures.swap(section);
    shown_shake_x = shake_x;
    shown_shake_y = shake_y;
    figures.clear();
    figure_count = 0;
    for (std::uint32_t cell : above_cells)
        above[cell] = false;
    above_cells.clear();
    covered.assign(covered.size(), false);
}

void WebFrame::renderShown(std::string& out) const {
    out += static_cast<char>(web::FRAME);
    out += static_cast<char>(web::CLEAR | web::SHAKE | web::FIGURES);
    out += static_cast<char>(static_cast<signed char>(shown_shake_x));
    out += static_cast<char>(static_cast<signed char>(shown_shake_y));
    out += shown_figures;
    appendSpans(nullptr, shown, out);
}

void WebFrame::appendSpans(const std::vector<Cell>* from, const std::vector<Cell>& to,
                           std::string& out) const {
    const Cell blank;
    const std::size_t count = to.size();
    const auto changed = [&](std::size_t i) { return to[i] != (from ? (*from)[i] : blank); };
    bool pen_known = false;
    sf::Color pen;
    std::size_t last_end = 0;
    std::size_t i = 0;
    while (i < count) {
        if (!changed(i)) {
            i++;
            continue;
        }
        const bool new_pen = !isBlank(to[i].code) && (!pen_known || to[i].color != pen);
        if (new_pen) {
            pen = to[i].color;
            pen_known = true;
        }
        // A cell goes into the span when the pen draws it as it is.
        const auto fits = [&](std::size_t j) {
            return isBlank(to[j].code) || (pen_known && to[j].color == pen);
        };
        std::size_t end = i + 1;
        while (end < count) {
            if (changed(end)) {
                if (!fits(end)) break;
                end++;
                continue;
            }
            // A short gap of unchanged cells is bridged when it and the
            // changed cell after it are drawn alike by the pen.
            std::size_t next = end;
            while (next < count && next - end <= MAX_REWRITE && !changed(next) && fits(next))
                next++;
            if (next == count || next - end > MAX_REWRITE || !changed(next) || !fits(next)) break;
            end = next;
        }
        appendVarint(static_cast<std::uint32_t>(i - last_end), out);
        appendVarint(static_cast<std::uint32_t>((end - i) * 2 + (new_pen ? 1 : 0)), out);
        if (new_pen) appendRgb(pen, out);
        for (std::size_t j = i; j < end; j++)
            appendVarint(static_cast<std::uint32_t>(to[j].code), out);
        last_end = end;
        i = end;
    }
}

} // namespace zv
