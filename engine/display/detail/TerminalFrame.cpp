#include "engine/display/detail/TerminalFrame.h"

#include <charconv>

#include "engine/display/Color.h"
#include "engine/display/detail/TerminalText.h"
#include "engine/text/cellWidth.h"
#include "engine/text/utf8.h"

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

// What the right half of a wide character holds: no code point.
constexpr char32_t WIDE_RIGHT = MAX_CODE_POINT + 1;

bool isPrintable(char32_t code) {
    return code >= ' ' && !(code >= 0x7F && code <= 0x9F);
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

void TerminalFrame::setUtf8(bool new_utf8) {
    utf8 = new_utf8;
    invalidate();
}

void TerminalFrame::put(int column, int row, char32_t code, sf::Color color) {
    if (column < 0 || column >= columns || row < 0 || row >= rows) return;
    // No code point: it must not pass for the right half of a wide one.
    if (!isCodePoint(code)) code = REPLACEMENT_CHARACTER;
    int cells = cellWidth(code);
    if (cells == 0) return;
    if (cells == 2 && column + 1 == columns) {
        code = REPLACEMENT_CHARACTER;
        cells = 1;
    }
    splitWide(column, row);
    if (cells == 2) splitWide(column + 1, row);
    // A blank shows only the background, whatever its colour: store one
    // kind of blank, so that a blank in another colour is no change.
    if (!isPrintable(code) || code == ' ') {
        drawnAt(column, row) = Cell{' ', background};
        return;
    }
    drawnAt(column, row) = Cell{code, color};
    if (cells == 2) drawnAt(column + 1, row) = Cell{WIDE_RIGHT, color};
}

// A terminal blanks the rest of a wide character drawn over in part: so does
// the frame, to know what the terminal shows.
void TerminalFrame::splitWide(int column, int row) {
    if (drawnAt(column, row).code == WIDE_RIGHT)
        drawnAt(column - 1, row) = Cell{' ', background};
    else if (isWideAt(column, row))
        drawnAt(column + 1, row) = Cell{' ', background};
}

bool TerminalFrame::isWideAt(int column, int row) const {
    return column + 1 < columns && drawnAt(column + 1, row).code == WIDE_RIGHT;
}

void TerminalFrame::appendCharacter(const Cell& cell, bool wide, std::string& out) const {
    if (utf8) {
        appendUtf8(out, cell.code);
        return;
    }
    out += asciiLookAlike(cell.code);
    // The terminal's cursor must move on by the two cells the grid keeps.
    if (wide) out += ' ';
}

void TerminalFrame::invalidate() {
    shown_known = false;
}

void TerminalFrame::render(std::string& out) {
    if (!shown_known) repaint(out);
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            const std::size_t i = index(column, row);
            if (drawn[i] == shown[i]) continue;
            // The right half of a wide character is written with its left half.
            if (drawn[i].code == WIDE_RIGHT) {
                shown[i] = drawn[i];
                continue;
            }
            moveTo(column, row, out);
            if (drawn[i].code != ' ') setPen(drawn[i].color, out);
            const bool wide = isWideAt(column, row);
            appendCharacter(drawn[i], wide, out);
            shown[i] = drawn[i];
            if (wide) {
                shown[i + 1] = drawn[i + 1];
                column++;
            }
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
                appendCharacter(drawnAt(c, row), false, out);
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
// in the pen's colour without changing what they show. Half of a wide
// character cannot be written.
bool TerminalFrame::canRewrite(int from, int row, int until) const {
    for (int c = from; c < until; c++) {
        const Cell& cell = drawnAt(c, row);
        if (cell.code == WIDE_RIGHT || isWideAt(c, row)) return false;
        if (cell.code != ' ' && (!pen_known || colorKey(cell.color) != pen)) return false;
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
