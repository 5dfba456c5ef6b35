#pragma once
// The screens of characters the display benchmarks draw: every cell of the
// 80 x 24 grid at random, in ASCII or in a mix of Unicode, and what the game
// shows mid-wave, still or in motion. Positions are world cells.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/display/Color.h"
#include "engine/text/utf8.h"

namespace grid {

constexpr int COLUMNS = 80;
constexpr int ROWS = 24;

struct Cell {
    float x; // world cells
    float y;
    char32_t code;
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
                              static_cast<char32_t>(' ' + std::rand() % 95),
                              static_cast<zv::Color>(1 + std::rand() % 7)});
    return screen;
}

// The same random screen on every call.
inline Screen fullScreen() {
    std::srand(1);
    return randomScreen();
}

// Every cell of the grid from a mix of what games draw beyond ASCII, in
// random colours but black: a third box drawing (U+2500 to U+257F), a
// third block elements (U+2580 to U+259F), a third accented letters (U+00C0
// to U+00FF). The same screen on every call.
inline Screen unicodeScreen() {
    std::srand(3);
    Screen screen;
    for (int y = 0; y < ROWS; y++) {
        for (int x = 0; x < COLUMNS; x++) {
            const int kind = std::rand() % 3;
            const char32_t code = kind == 0   ? 0x2500 + std::rand() % 0x80
                                  : kind == 1 ? 0x2580 + std::rand() % 0x20
                                              : 0xC0 + std::rand() % 0x40;
            screen.push_back({static_cast<float>(x), static_cast<float>(y), code,
                              static_cast<zv::Color>(1 + std::rand() % 7)});
        }
    }
    return screen;
}

// Every cell of the grid as panels and maps use Unicode: a panel in
// single lines with a divider, its text in accented letters, beside a panel
// in double lines around a map of blocks and shades. The same screen on
// every call.
inline Screen typicalUnicodeScreen() {
    static const char32_t TEXT[] = U"Équipe: Zoë, Renée, Ångström, Çelik, Núñez, Øyvind, Dvořák; ";
    static const char32_t MAP[] = U"█▓▒░ ▀▄▌▐░▒▓█▄▀ ";
    constexpr int HALF = COLUMNS / 2;
    Screen screen;
    for (int y = 0; y < ROWS; y++) {
        for (int x = 0; x < COLUMNS; x++) {
            const bool left = x < HALF;
            const int right_edge = left ? HALF - 1 : COLUMNS - 1;
            const int left_edge = left ? 0 : HALF;
            const bool top = y == 0, bottom = y == ROWS - 1, divider = left && y == 4;
            const bool first = x == left_edge, last = x == right_edge;
            char32_t code = 0;
            zv::Color color = left ? zv::WHITE : zv::CYAN;
            if (left) {
                if (top)
                    code = first ? U'┌' : last ? U'┐' : U'─';
                else if (bottom)
                    code = first ? U'└' : last ? U'┘' : U'─';
                else if (divider)
                    code = first ? U'├' : last ? U'┤' : U'─';
                else if (first || last)
                    code = U'│';
            } else {
                if (top)
                    code = first ? U'╔' : last ? U'╗' : U'═';
                else if (bottom)
                    code = first ? U'╚' : last ? U'╝' : U'═';
                else if (first || last)
                    code = U'║';
            }
            if (code == 0 && left) {
                code = TEXT[(y * 37 + x) % (sizeof TEXT / sizeof TEXT[0] - 1)];
                color = y < 4 ? zv::YELLOW : zv::WHITE;
            } else if (code == 0) {
                code = MAP[(x * 3 + y * 5 + (x * y) % 7) % (sizeof MAP / sizeof MAP[0] - 1)];
                color = (x + y) % 3 == 0 ? zv::GREEN : (x + y) % 3 == 1 ? zv::BLUE : zv::YELLOW;
            }
            screen.push_back({static_cast<float>(x), static_cast<float>(y), code, color});
        }
    }
    return screen;
}

inline void addString(Screen& screen, float x, float y, const std::string& text, zv::Color color) {
    zv::forEachCodePoint(text, [&](char32_t code) { screen.push_back({x++, y, code, color}); });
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
