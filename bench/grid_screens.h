#pragma once
// The screens of characters the display benchmarks draw: every cell of the
// 80 x 24 grid at random, and what the game shows mid-wave, still or in
// motion. Positions are world cells.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/display/Color.h"

namespace grid {

constexpr int COLUMNS = 80;
constexpr int ROWS = 24;

struct Cell {
    float x; // world cells
    float y;
    char ch;
    zv::Color color;
};
using Screen = std::vector<Cell>;

// Every cell of the grid: random printable characters (blanks included)
// in random colours but black, from the random generator as it stands.
inline Screen randomScreen() {
    Screen screen;
    for (int y = 0; y < ROWS; y++)
        for (int x = 0; x < COLUMNS; x++)
            screen.push_back({static_cast<float>(x), static_cast<float>(y),
                              static_cast<char>(' ' + std::rand() % 95),
                              static_cast<zv::Color>(1 + std::rand() % 7)});
    return screen;
}

// The same random screen on every call.
inline Screen fullScreen() {
    std::srand(1);
    return randomScreen();
}

inline void addString(Screen& screen, float x, float y, const std::string& text, zv::Color color) {
    for (size_t i = 0; i < text.size(); i++)
        screen.push_back({x + i, y, text[i], color});
}

// What the game shows mid-wave: a score, 36 enemies of two rows, the
// hero, bullets and stars, most of it between whole cells. Frame k of its
// motion (60 frames to a cycle): the formation slides, the bullets climb
// half a cell a frame and the stars fall a fifth; frame 0 stands still.
inline Screen gameScreen(int k = 0) {
    constexpr int CYCLE = 60;
    std::srand(2);
    Screen screen;
    addString(screen, 69, 0, "Points 100", zv::YELLOW);
    const float slide = 2 * std::sin(static_cast<float>(k) * 6.2832f / CYCLE);
    for (int i = 0; i < 36; i++) {
        const float x = 3.3f + (i % 12) * 6.4f + slide;
        const float y = 2.5f + (i / 12) * 3;
        addString(screen, x, y, "<(o)>", i % 2 ? zv::RED : zv::MAGENTA);
        addString(screen, x, y + 1, "/'|'\\", zv::WHITE);
    }
    addString(screen, 38.6f, 20, " /^\\ ", zv::GREEN);
    addString(screen, 38.6f, 21, "<###>", zv::GREEN);
    addString(screen, 38.6f, 22, " ' ' ", zv::GREEN);
    for (int i = 0; i < 30; i++) {
        // Bullets climb from row 20 to row 8, then start again.
        float y = 12.0f + i % 7 + 0.4f - 0.5f * static_cast<float>(k % (2 * CYCLE));
        while (y < 8)
            y += 12;
        screen.push_back({5.5f + i * 2.4f, y, '|', zv::CYAN});
    }
    for (int i = 0; i < 80; i++) {
        const float x = static_cast<float>(std::rand() % COLUMNS);
        float y = static_cast<float>(std::rand() % ROWS) + 0.2f * static_cast<float>(k % CYCLE);
        while (y >= ROWS)
            y -= ROWS;
        screen.push_back({x, y, '.', zv::BLUE});
    }
    return screen;
}

} // namespace grid
