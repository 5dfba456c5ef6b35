// What the terminal display writes per frame, and how long a frame takes to
// build, for three screens of 80 x 24 cells:
//   idle    the game-like screen below, unchanged from frame to frame;
//   game    the game-like screen of draw_grid in motion: the formation
//           slides, shots climb, stars fall (grid_screens.h);
//   random  every cell a random character in a random colour, every frame.
// Three ways of writing them, side by side in alternating rounds:
//   engine  the engine's frame differ (only changed cells, short moves);
//   redraw  every cell every frame, colours only where they change;
//   ncurses ncurses' own screen update through terminfo (xterm-256color).
// Every way writes into a file of its own, which counts the bytes; all use
// the 256-colour palette, so that ncurses draws the same colours. Times are
// medians per frame, writing included.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <curses.h>

#include "bench/grid_screens.h"
#include "engine/display/Color.h"
#include "engine/display/detail/TerminalFrame.h"
#include "engine/text/utf8.h"

namespace {

using grid::Cell;
using grid::COLUMNS;
using grid::ROWS;
using grid::Screen;

constexpr int CYCLE = 60; // frames of motion, then the screen repeats
constexpr int FRAMES_PER_ROUND = 60;
constexpr int ROUNDS = 21;

int nearestCell(float position) {
    return static_cast<int>(std::floor(position + 0.5f));
}

// A file that counts what is written to it.
class Sink {
  public:
    Sink() : file(std::tmpfile()) {}
    ~Sink() { std::fclose(file); }
    int fd() const { return fileno(file); }
    FILE* stream() const { return file; }
    long written() const { return lseek(fd(), 0, SEEK_CUR); }
    void write(const std::string& bytes) const {
        if (!bytes.empty() && ::write(fd(), bytes.data(), bytes.size()) < 0) std::abort();
    }

  private:
    FILE* file;
};

class Side {
  public:
    explicit Side(const char* side_name) : name(side_name) {}
    virtual ~Side() = default;
    virtual void frame(const Screen& screen) = 0;
    virtual long written() const = 0;
    const char* name;
};

class EngineSide : public Side {
  public:
    EngineSide() : Side("engine") {
        terminal.setColorDepth(zv::ColorDepth::COLORS_256);
        terminal.resize(COLUMNS, ROWS, sf::Color::Black);
    }
    void frame(const Screen& screen) override {
        for (const Cell& cell : screen)
            terminal.put(nearestCell(cell.x), nearestCell(cell.y), cell.code,
                         zv::colorToSFML(cell.color));
        terminal.render(out);
        sink.write(out);
        out.clear();
    }
    long written() const override { return sink.written(); }

  private:
    zv::TerminalFrame terminal;
    std::string out;
    Sink sink;
};

// Every cell every frame, a row at a time.
class RedrawSide : public Side {
  public:
    RedrawSide() : Side("redraw"), cells(COLUMNS * ROWS) {}
    void frame(const Screen& screen) override {
        std::fill(cells.begin(), cells.end(), Cell{0, 0, ' ', zv::BLACK});
        for (const Cell& cell : screen) {
            const int x = nearestCell(cell.x), y = nearestCell(cell.y);
            if (x >= 0 && x < COLUMNS && y >= 0 && y < ROWS) cells[y * COLUMNS + x] = cell;
        }
        int pen = -1;
        char text[32];
        for (int y = 0; y < ROWS; y++) {
            out.append(text, std::snprintf(text, sizeof text, "\x1b[%d;1H", y + 1));
            for (int x = 0; x < COLUMNS; x++) {
                const Cell& cell = cells[y * COLUMNS + x];
                const sf::Color rgb = zv::colorToSFML(cell.color);
                const int color = zv::nearestColor256(rgb.r, rgb.g, rgb.b);
                if (cell.code != ' ' && color != pen) {
                    out.append(text, std::snprintf(text, sizeof text, "\x1b[38;5;%dm", color));
                    pen = color;
                }
                zv::appendUtf8(out, cell.code);
            }
        }
        sink.write(out);
        out.clear();
    }
    long written() const override { return sink.written(); }

  private:
    std::vector<Cell> cells;
    std::string out;
    Sink sink;
};

class CursesSide : public Side {
  public:
    CursesSide() : Side("ncurses") {
        setenv("LINES", "24", 1);
        setenv("COLUMNS", "80", 1);
        input = std::fopen("/dev/null", "r");
        screen = newterm("xterm-256color", sink.stream(), input);
        if (!screen) std::abort();
        set_term(screen);
        start_color();
        // One colour pair per engine colour, in the same palette entries.
        for (int color = zv::RED; color <= zv::WHITE; color++) {
            const sf::Color rgb = zv::colorToSFML(static_cast<zv::Color>(color));
            init_pair(static_cast<short>(color),
                      static_cast<short>(zv::nearestColor256(rgb.r, rgb.g, rgb.b)), 16);
        }
        bkgd(COLOR_PAIR(zv::WHITE));
        refresh();
    }
    ~CursesSide() override {
        endwin();
        delscreen(screen);
        std::fclose(input);
    }
    void frame(const Screen& cells) override {
        set_term(screen);
        erase();
        for (const Cell& cell : cells) {
            const int x = nearestCell(cell.x), y = nearestCell(cell.y);
            if (x >= 0 && x < COLUMNS && y >= 0 && y < ROWS)
                mvaddch(y, x, static_cast<chtype>(cell.code) | COLOR_PAIR(cell.color));
        }
        refresh();
    }
    long written() const override { return sink.written(); }

  private:
    Sink sink;
    FILE* input;
    SCREEN* screen;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const char* title, const std::vector<Screen>& frames) {
    EngineSide engine;
    RedrawSide redraw;
    CursesSide curses;
    Side* sides[] = {&engine, &redraw, &curses};
    // The first frame clears and paints the whole screen: not counted.
    for (Side* side : sides)
        side->frame(frames[0]);
    long start_bytes[3];
    for (int s = 0; s < 3; s++)
        start_bytes[s] = sides[s]->written();

    std::vector<double> times[3];
    int frame_index[3] = {1, 1, 1};
    for (int round = 0; round < ROUNDS; round++) {
        for (int s = 0; s < 3; s++) {
            const auto begin = std::chrono::steady_clock::now();
            for (int f = 0; f < FRAMES_PER_ROUND; f++)
                sides[s]->frame(frames[frame_index[s]++ % frames.size()]);
            const auto end = std::chrono::steady_clock::now();
            times[s].push_back(std::chrono::duration<double, std::micro>(end - begin).count() /
                               FRAMES_PER_ROUND);
        }
    }
    const double frames_counted = static_cast<double>(ROUNDS) * FRAMES_PER_ROUND;
    const double engine_time = median(times[0]);
    std::printf("%s\n", title);
    std::printf("  %-8s %14s %14s %12s\n", "side", "bytes/frame", "us/frame", "time/engine");
    for (int s = 0; s < 3; s++) {
        const double bytes = (sides[s]->written() - start_bytes[s]) / frames_counted;
        const double time = median(times[s]);
        std::printf("  %-8s %14.1f %14.2f %12.2f\n", sides[s]->name, bytes, time,
                    time / engine_time);
    }
}

} // namespace

int main() {
    std::vector<Screen> idle(CYCLE, grid::gameScreen(0));
    std::vector<Screen> game;
    for (int k = 0; k < CYCLE; k++)
        game.push_back(grid::gameScreen(k));
    std::srand(1);
    std::vector<Screen> random;
    for (int k = 0; k < CYCLE; k++)
        random.push_back(grid::randomScreen());

    std::printf("Terminal frames, 80 x 24, 256 colours: %d rounds of %d frames, medians\n", ROUNDS,
                FRAMES_PER_ROUND);
    measure("idle screen (game-like, unchanged)", idle);
    measure("game-like screen in motion", game);
    measure("full random screen", random);
    return 0;
}
