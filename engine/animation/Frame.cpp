#include "engine/animation/Frame.h"

#include <utility>

#include "engine/display/DisplayManager.h"

namespace zv {

Frame::Frame(int init_width, int init_height, std::string init_frame_str)
    : width(init_width), height(init_height), frame_str(std::move(init_frame_str)) {
}

int Frame::draw(Vector position, Color color, char32_t transparency) const {
    const DisplayManager& display = DisplayManager::getInstance();
    return visitCells(position, transparency, [&display, color](Vector cell, char32_t code) {
        return display.drawCh(cell, code, color);
    });
}

int Frame::draw(Vector position, sf::Color rgb, char32_t transparency) const {
    const DisplayManager& display = DisplayManager::getInstance();
    return visitCells(position, transparency, [&display, rgb](Vector cell, char32_t code) {
        return display.drawCh(cell, code, rgb.r, rgb.g, rgb.b);
    });
}

} // namespace zv
