/*
 * Turns a frame's single UTF-8 string into rows and drawn characters. Both draw() forms leave the
 * layout to visitCells() and differ only in how their lambda gives the colour to the display,
 * while getRow() walks the string itself and must break rows at the same places.
 */
#include "engine/animation/Frame.h"

#include <algorithm>
#include <utility>

#include "engine/display/DisplayManager.h"

namespace zv {

Frame::Frame(int init_width, int init_height, std::string init_frame_str)
    : width(init_width), height(init_height), frame_str(std::move(init_frame_str)) {
}

std::string Frame::getRow(int row) const {
    // The same layout as visitCells(): a row ends where a character with
    // cells of its own would no longer fit.
    int current = 0;
    int column = 0;
    std::size_t start = 0;
    std::string_view rest = frame_str;
    while (!rest.empty() && current <= row) {
        const Utf8Char read = readUtf8(rest);
        const int cells = cellWidth(read.code);
        if (cells > 0 && column >= width) {
            if (current == row) break;
            current++;
            column = 0;
            start = frame_str.size() - rest.size();
        }
        // A wide character in the last cell counts as one: with width 3 and column 2 it adds 1,
        // not 2, so the row is exactly full.
        column += std::min(cells, width - column);
        rest.remove_prefix(read.length);
    }
    // A negative row never enters the loop, and a row past the text runs out of characters first.
    if (current != row) return "";
    return frame_str.substr(start, frame_str.size() - rest.size() - start);
}

int Frame::draw(Vector position, Color color, char32_t transparency) const {
    const DisplayManager& display = DisplayManager::getInstance();
    return visitCells(position, transparency, [&display, color](Vector cell, char32_t code) {
        return display.drawCh(cell, code, color);
    });
}

int Frame::draw(Vector position, sf::Color rgb, char32_t transparency) const {
    const DisplayManager& display = DisplayManager::getInstance();
    // The alpha byte is not passed on.
    return visitCells(position, transparency, [&display, rgb](Vector cell, char32_t code) {
        return display.drawCh(cell, code, rgb.r, rgb.g, rgb.b);
    });
}

} // namespace zv
