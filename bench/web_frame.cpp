// What the web display sends a page per frame, and how long a frame's
// message takes to build, for the screens of the terminal benchmark:
//   idle       the game-like screen, unchanged from frame to frame;
//   game       the game-like screen in motion (grid_screens.h);
//   particles  the same with 60 particles (small circles) flying about;
//   random     every cell a random character in a random colour, every frame.
// Beside it, the terminal display's bytes for the same frames (24-bit
// colour, as the page's), the yardstick the web display's goal names.
// Bytes are message bytes; the WebSocket adds 2 to 4 a message. Times are
// medians per frame of alternating rounds.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <SFML/Graphics/CircleShape.hpp>

#include "bench/grid_screens.h"
#include "engine/display/Color.h"
#include "engine/display/detail/TerminalFrame.h"
#include "engine/display/detail/WebFrame.h"

namespace {

using grid::Cell;
using grid::COLUMNS;
using grid::ROWS;
using grid::Screen;

constexpr int CYCLE = 60;
constexpr int FRAMES_PER_ROUND = 60;
constexpr int ROUNDS = 21;
// The default window's cell, in pixels.
constexpr float CELL_WIDTH = 1024.0f / COLUMNS;
constexpr float CELL_HEIGHT = 768.0f / ROWS;

struct Frame {
    Screen cells;
    std::vector<sf::CircleShape> figures;
};

int nearestCell(float position) {
    return static_cast<int>(std::floor(position + 0.5f));
}

// Sixty sparks on their way out from the middle, frame k of their flight.
std::vector<sf::CircleShape> sparks(int k) {
    std::vector<sf::CircleShape> figures;
    for (int i = 0; i < 60; i++) {
        const float angle = static_cast<float>(i) * 6.2832f / 60;
        const float reach = 4.0f * static_cast<float>(k % 30);
        sf::CircleShape spark(3, 3 + i % 8);
        spark.setPosition(512 + reach * std::cos(angle), 384 + reach * std::sin(angle));
        spark.setFillColor(sf::Color(255, 69, 0, static_cast<sf::Uint8>(255 - 8 * (k % 30))));
        figures.push_back(spark);
    }
    return figures;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const char* title, const std::vector<Frame>& frames) {
    zv::WebFrame web;
    web.resize(COLUMNS, ROWS, CELL_WIDTH, CELL_HEIGHT);
    zv::TerminalFrame terminal;
    terminal.setColorDepth(zv::ColorDepth::TRUE_COLOR);
    terminal.resize(COLUMNS, ROWS, sf::Color::Black);
    std::string out;
    long web_bytes = 0, terminal_bytes = 0;
    std::vector<double> times;
    int index = 0;
    for (int round = 0; round <= ROUNDS; round++) {
        const auto begin = std::chrono::steady_clock::now();
        for (int f = 0; f < FRAMES_PER_ROUND; f++) {
            const Frame& frame = frames[index++ % frames.size()];
            for (const Cell& cell : frame.cells)
                web.put(nearestCell(cell.x), nearestCell(cell.y), cell.code,
                        zv::colorToSFML(cell.color));
            for (const sf::CircleShape& figure : frame.figures)
                web.putFigure(figure);
            out.clear();
            web.render(out);
            // The first round paints the page from blank: not counted.
            if (round > 0) web_bytes += static_cast<long>(out.size());
        }
        const auto end = std::chrono::steady_clock::now();
        if (round > 0)
            times.push_back(std::chrono::duration<double, std::micro>(end - begin).count() /
                            FRAMES_PER_ROUND);
    }
    index = 0;
    for (int round = 0; round <= ROUNDS; round++) {
        for (int f = 0; f < FRAMES_PER_ROUND; f++) {
            for (const Cell& cell : frames[index++ % frames.size()].cells)
                terminal.put(nearestCell(cell.x), nearestCell(cell.y), cell.code,
                             zv::colorToSFML(cell.color));
            out.clear();
            terminal.render(out);
            if (round > 0) terminal_bytes += static_cast<long>(out.size());
        }
    }
    const double counted = static_cast<double>(ROUNDS) * FRAMES_PER_ROUND;
    std::printf("  %-34s %12.1f %14.1f %10.2f\n", title, web_bytes / counted,
                terminal_bytes / counted, median(times));
}

std::vector<Frame> framesOf(Screen (*screen)(int), bool with_sparks) {
    std::vector<Frame> frames;
    for (int k = 0; k < CYCLE; k++)
        frames.push_back({screen(k), with_sparks ? sparks(k) : std::vector<sf::CircleShape>{}});
    return frames;
}

Screen stillScreen(int) {
    return grid::gameScreen(0);
}

Screen movingScreen(int k) {
    return grid::gameScreen(k);
}

Screen randomScreen(int k) {
    if (k == 0) std::srand(1);
    return grid::randomScreen();
}

} // namespace

int main() {
    std::printf("Web frames, 80 x 24: %d rounds of %d frames, medians\n", ROUNDS, FRAMES_PER_ROUND);
    std::printf("  %-34s %12s %14s %10s\n", "screen", "web bytes", "terminal bytes", "us/frame");
    measure("idle (game-like, unchanged)", framesOf(stillScreen, false));
    measure("game-like, in motion", framesOf(movingScreen, false));
    measure("game-like, with 60 particles", framesOf(movingScreen, true));
    measure("full random screen", framesOf(randomScreen, false));
    return 0;
}
