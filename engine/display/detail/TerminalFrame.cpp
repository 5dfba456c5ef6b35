#include "engine/display/detail/TerminalFrame.h"

#include <charconv>

#include "engine/display/Color.h"

namespace zv {

namespace {

// Skipping this many unchanged cells or fewer is cheaper by writing them
// again than by a cursor move ("\x1b[nC" is 4 bytes or more).
constexpr int MAX_REWRITE = 3;

// SGR layers: foreground and background.
constexpr int FOREGROUND = 38;
constexpr int BACKGROUND = 48;

// Without printf: a full screen of colour changes writes thousands of numbers.
void appendNumber(int value, std::string& out) {
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

bool isPrintable(char ch) {
    return ch >= ' ' && ch <= '~';
}

} // namespace

void TerminalFrame::resize(int new_columns, int new_rows, sf::Color new_background) {
    columns = new_columns;
    rows = new_rows;
    background = new_background;
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    drawn.assign(cells, Cell{' ', background});
    shown.assign(cells, Cell{' ', background});
    invalidate();
}

void TerminalFrame::setOrigin(int new_left, int new_top) {
    left = new_left;
    top = new_top;
}

void TerminalFrame::setColorDepth(ColorDepth new_depth) {
    depth = new_depth;
    pen_known = false;
}

void TerminalFrame::put(int column, int row, char ch, sf::Color color) {
    if (column < 0 || column >= columns || row < 0 || row >= rows) return;
    // A blank shows only the background, whatever its colour: store one
    // kind of blank, so that a blank in another colour is no change.
    if (!isPrintable(ch) || ch == ' ')
        drawnAt(column, row) = Cell{' ', background};
    else
        drawnAt(column, row) = Cell{ch, color};
}

void TerminalFrame::invalidate() {
    shown_known = false;
}

void TerminalFrame::render(std::string& out) {
    if (!shown_known) repaint(out);
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            const std::size_t i = static_cast<std::size_t>(row * columns + column);
            if (drawn[i] == shown[i]) continue;
            moveTo(column, row, out);
            if (drawn[i].ch != ' ') setPen(drawn[i].color, out);
            out += drawn[i].ch;
            shown[i] = drawn[i];
            // Past the last column the cursor waits to wrap, differently in
            // different terminals: forget where it is.
            cursor_column = column + 1;
            cursor_known = cursor_column < columns;
        }
    }
    drawn.assign(drawn.size(), Cell{' ', background});
}

// Clears the terminal in the background colour: every cell is blank then.
void TerminalFrame::repaint(std::string& out) {
    out += "\x1b[0m";
    appendColor(BACKGROUND, colorKey(background), out);
    out += "\x1b[2J";
    shown.assign(shown.size(), Cell{' ', background});
    shown_known = true;
    pen_known = false;
    cursor_known = false;
}

void TerminalFrame::moveTo(int column, int row, std::string& out) {
    if (cursor_known && row == cursor_row) {
        if (column == cursor_column) return;
        if (column > cursor_column && column - cursor_column <= MAX_REWRITE &&
            canRewrite(cursor_column, row, column)) {
            for (int c = cursor_column; c < column; c++)
                out += drawnAt(c, row).ch;
            cursor_column = column;
            return;
        }
        if (column > cursor_column) {
            out += "\x1b[";
            if (column - cursor_column > 1) appendNumber(column - cursor_column, out);
            out += 'C';
            cursor_column = column;
            return;
        }
    }
    out += "\x1b[";
    if (row + top > 0 || column + left > 0) {
        appendNumber(row + top + 1, out);
        out += ';';
        appendNumber(column + left + 1, out);
    }
    out += 'H';
    cursor_known = true;
    cursor_column = column;
    cursor_row = row;
}

// Whether the cells [from, until) of the row, unchanged, can be written again
// in the pen's colour without changing what they show.
bool TerminalFrame::canRewrite(int from, int row, int until) const {
    for (int c = from; c < until; c++) {
        const Cell& cell = drawn[static_cast<std::size_t>(row * columns + c)];
        if (cell.ch != ' ' && (!pen_known || colorKey(cell.color) != pen)) return false;
    }
    return true;
}

void TerminalFrame::setPen(sf::Color color, std::string& out) {
    const int key = colorKey(color);
    if (pen_known && key == pen) return;
    appendColor(FOREGROUND, key, out);
    pen = key;
    pen_known = true;
}

// Colours the terminal shows alike get the same key.
int TerminalFrame::colorKey(sf::Color color) const {
    switch (depth) {
    case ColorDepth::COLORS_16:
        return nearestColor16(color.r, color.g, color.b);
    case ColorDepth::COLORS_256:
        return nearestColor256(color.r, color.g, color.b);
    default:
        return color.r << 16 | color.g << 8 | color.b;
    }
}

void TerminalFrame::appendColor(int layer, int key, std::string& out) const {
    out += "\x1b[";
    switch (depth) {
    case ColorDepth::TRUE_COLOR:
        appendNumber(layer, out);
        out += ";2;";
        appendNumber(key >> 16, out);
        out += ';';
        appendNumber(key >> 8 & 255, out);
        out += ';';
        appendNumber(key & 255, out);
        break;
    case ColorDepth::COLORS_256:
        appendNumber(layer, out);
        out += ";5;";
        appendNumber(key, out);
        break;
    case ColorDepth::COLORS_16: {
        // 30-37 and 90-97 for the foreground, 40-47 and 100-107 behind.
        const int base = layer == FOREGROUND ? 30 : 40;
        appendNumber(key < 8 ? base + key : base + 60 + key - 8, out);
        break;
    }
    }
    out += 'm';
}

} // namespace zv
