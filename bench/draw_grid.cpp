// A full 80 x 24 screen of characters drawn through the engine (drawCh per
// cell, then swapBuffers) against the least plain SFML can do for the same
// picture: one reused rectangle and one reused text, two draws per cell,
// then display and clear. Rounds of the two alternate in one run, so both
// see the same machine load; the report is the ratio of the medians.
//
// Needs an X display and the font at the working directory: run it from
// the project root through bench/draw_grid.sh.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <SFML/Graphics.hpp>

#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"

namespace {

constexpr int COLUMNS = 80;
constexpr int ROWS = 24;
constexpr int FRAMES_PER_ROUND = 5;
constexpr int ROUNDS = 41;

// The same picture on both sides: every printable character, every colour
// but black.
char cellChar(int x, int y) {
    return static_cast<char>(' ' + (x + y * COLUMNS) % 95);
}
zv::Color cellColor(int x, int y) {
    return static_cast<zv::Color>(1 + (x + y) % 7);
}

void engineFrame() {
    zv::DisplayManager& display = zv::DisplayManager::getInstance();
    for (int y = 0; y < ROWS; y++)
        for (int x = 0; x < COLUMNS; x++)
            display.drawCh(zv::Vector(x, y), cellChar(x, y), cellColor(x, y));
    display.swapBuffers();
}

// Plain SFML drawing the same picture into the same window: the window,
// its context and its buffer swap cost both sides alike, so only the
// drawing code differs.
class PlainGrid {
  public:
    explicit PlainGrid(sf::RenderWindow& target)
        : window(target), cell(sf::Vector2f(1024.f / COLUMNS, 768.f / ROWS)) {
        font.loadFromFile("zv-font.ttf");
        cell.setFillColor(sf::Color::Black);
        text.setFont(font);
        text.setStyle(sf::Text::Bold);
        text.setCharacterSize(25);
    }

    void frame() {
        const sf::Vector2f size = cell.getSize();
        for (int y = 0; y < ROWS; y++) {
            for (int x = 0; x < COLUMNS; x++) {
                const float px = x * size.x;
                const float py = y * size.y;
                cell.setPosition(px - size.x / 10, py + size.y / 5);
                window.draw(cell);
                text.setString(sf::String(cellChar(x, y)));
                text.setPosition(px, py);
                text.setFillColor(zv::colorToSFML(cellColor(x, y)));
                window.draw(text);
            }
        }
        window.display();
        window.clear(sf::Color::Black);
    }

  private:
    sf::RenderWindow& window;
    sf::Font font;
    sf::RectangleShape cell;
    sf::Text text;
};

// Milliseconds per frame over one round: wall time, and the CPU time of
// the whole process (the renderer's threads included). On a busy machine
// the CPU time is the steadier of the two; neither counts the X server.
struct Timing {
    double wall_ms;
    double cpu_ms;
};

double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

Timing timeRound(const std::function<void()>& frame) {
    const double cpu_start = cpuMilliseconds();
    const auto wall_start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES_PER_ROUND; i++)
        frame();
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - wall_start;
    return {wall.count() / FRAMES_PER_ROUND, (cpuMilliseconds() - cpu_start) / FRAMES_PER_ROUND};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The per-round measures of one side.
struct Rounds {
    std::vector<double> wall_ms;
    std::vector<double> cpu_ms;

    void add(Timing t) {
        wall_ms.push_back(t.wall_ms);
        cpu_ms.push_back(t.cpu_ms);
    }
};

// Engine over plain, round by round: both ran under the same load.
std::vector<double> ratios(const std::vector<double>& engine, const std::vector<double>& plain) {
    std::vector<double> result;
    for (size_t i = 0; i < engine.size(); i++)
        result.push_back(engine[i] / plain[i]);
    return result;
}

void report(const char* measure, const std::vector<double>& engine,
            const std::vector<double>& plain) {
    std::printf("  %s: engine %.2f ms/frame, plain %.2f ms/frame (medians, best %.2f / %.2f); "
                "engine / plain %.3f (median of round ratios)\n",
                measure, median(engine), median(plain),
                *std::min_element(engine.begin(), engine.end()),
                *std::min_element(plain.begin(), plain.end()), median(ratios(engine, plain)));
}

} // namespace

int main() {
    zv::Config::getInstance().loadConfig("window_title:engine,");
    zv::DisplayManager& display = zv::DisplayManager::getInstance();
    if (display.startUp() != 0) {
        std::fprintf(stderr, "draw_grid: the display manager did not start (no X display?)\n");
        return 1;
    }
    display.getWindow()->setVerticalSyncEnabled(false);
    PlainGrid plain(*display.getWindow());
    const auto plainFrame = [&] { plain.frame(); };

    // One round each to fill the glyph caches.
    timeRound(engineFrame);
    timeRound(plainFrame);

    Rounds engine_rounds;
    Rounds plain_rounds;
    for (int round = 0; round < ROUNDS; round++) {
        // Alternate which side goes first, so neither always runs on the
        // heels of the other.
        if (round % 2 == 0) {
            engine_rounds.add(timeRound(engineFrame));
            plain_rounds.add(timeRound(plainFrame));
        } else {
            plain_rounds.add(timeRound(plainFrame));
            engine_rounds.add(timeRound(engineFrame));
        }
    }
    display.shutDown();

    std::printf("draw_grid: %d x %d cells, %d rounds of %d frames each side, vertical sync off\n",
                COLUMNS, ROWS, ROUNDS, FRAMES_PER_ROUND);
    report("wall", engine_rounds.wall_ms, plain_rounds.wall_ms);
    report("cpu ", engine_rounds.cpu_ms, plain_rounds.cpu_ms);
    return 0;
}
