// Frames of characters drawn four ways into the same window, in alternating
// rounds in one run so that all see the same machine load:
//   engine     drawCh per character, then swapBuffers (one draw call);
//   reference  the engine drawing every character as its own two draws;
//   per cell   plain SFML, one reused rectangle and text, two draws a cell;
//   array      plain SFML, every cell's fill and glyph in one vertex array.
// Four screens: every cell of the 80 x 24 grid in ASCII, the same in a mix
// of Unicode (box drawing, its rare junctions and dashes too, blocks,
// accented letters: the worst case), the same as panels and maps draw it
// (the common lines and corners, blocks and shades, accented text), and a
// game-like field of about 500 characters at fractional positions. The four draw the same
// picture, which is checked before timing, but for box drawing and blocks,
// which the engine builds to fill their cells and plain SFML takes from the
// font. Also counts what the engine allocates per frame once warm, and
// compares the engine's Unicode screens with its ASCII one.
//
// Needs an X display and the font at the working directory: run it from
// the project root through bench/draw_grid.sh.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include "bench/grid_screens.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"

namespace {

// Every allocation of the process, to show the engine makes none per frame.
long allocations = 0;

} // namespace

// The replacements below allocate with malloc and free with free, a match
// GCC cannot see through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations++;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using grid::Cell;
using grid::COLUMNS;
using grid::fullScreen;
using grid::gameScreen;
using grid::ROWS;
using grid::Screen;
using grid::typicalUnicodeScreen;
using grid::unicodeScreen;

constexpr int FRAMES_PER_ROUND = 5;
constexpr int ROUNDS = 31;

// The engine's cell geometry, which the plain sides copy.
struct Geometry {
    float cell_width;
    float cell_height;
    float glyph_scale;
    sf::Vector2f glyph_offset;
    unsigned int character_size;

    sf::Vector2f pixel(const Cell& cell) const {
        return sf::Vector2f(cell.x * cell_width, cell.y * cell_height);
    }
    sf::FloatRect fill(const Cell& cell) const {
        const sf::Vector2f p = pixel(cell);
        return sf::FloatRect(p.x - cell_width / 10, p.y + cell_height / 5, cell_width, cell_height);
    }
    sf::Vector2f glyphOrigin(const Cell& cell) const {
        const sf::Vector2f p = pixel(cell);
        return sf::Vector2f(std::floor(p.x + glyph_offset.x), std::floor(p.y + glyph_offset.y));
    }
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

// A way of drawing a screen into the window, without showing it.
class Side {
  public:
    explicit Side(const char* side_name) : name(side_name) {}
    virtual ~Side() = default;
    virtual void draw(const Screen& screen) = 0;
    const char* name;
};

class EngineSide : public Side {
  public:
    EngineSide(const char* side_name, bool side_batched) : Side(side_name), batched(side_batched) {}
    void draw(const Screen& screen) override {
        zv::DisplayManager& display = zv::DisplayManager::getInstance();
        display.setBatched(batched);
        const long before = allocations;
        const double start = cpuMilliseconds();
        for (const Cell& cell : screen)
            display.drawCh(zv::Vector(cell.x, cell.y), cell.code, cell.color);
        calls_ms += cpuMilliseconds() - start;
        drawing_allocations += allocations - before;
        // The batch reaches the window at the swap: send it now, so the
        // picture can be read before the swap.
        display.setBatched(batched);
    }

    // What the character drawing itself allocated, and the time its calls
    // took (the engine's own work: the renderer's comes at the draw call),
    // frames added up.
    long drawing_allocations = 0;
    double calls_ms = 0;

  private:
    bool batched;
};

// Plain SFML, as the engine drew before batching: two draws per cell.
class PerCellSide : public Side {
  public:
    PerCellSide(sf::RenderWindow& target, const sf::Font& font, const Geometry& cells)
        : Side("per cell"), window(target), geometry(cells),
          fill(sf::Vector2f(cells.cell_width, cells.cell_height)) {
        fill.setFillColor(sf::Color::Black);
        text.setFont(font);
        text.setStyle(sf::Text::Bold);
        text.setCharacterSize(cells.character_size);
        text.setScale(cells.glyph_scale, 1);
    }
    void draw(const Screen& screen) override {
        for (const Cell& cell : screen) {
            const sf::FloatRect area = geometry.fill(cell);
            fill.setPosition(area.left, area.top);
            window.draw(fill);
            text.setString(sf::String(static_cast<sf::Uint32>(cell.code)));
            text.setPosition(geometry.glyphOrigin(cell));
            text.setFillColor(zv::colorToSFML(cell.color));
            window.draw(text);
        }
    }

  private:
    sf::RenderWindow& window;
    const Geometry& geometry;
    sf::RectangleShape fill;
    sf::Text text;
};

// Plain SFML, the least it takes for the same picture in one draw call:
// per cell its fill (textured from the font's white corner) and its glyph,
// as sf::Text lays it out, in one vertex array.
class ArraySide : public Side {
  public:
    ArraySide(sf::RenderWindow& target, const sf::Font& cell_font, const Geometry& cells)
        : Side("array"), window(target), font(cell_font), geometry(cells) {
        vertices.setPrimitiveType(sf::Triangles);
    }
    void draw(const Screen& screen) override {
        vertices.clear();
        for (const Cell& cell : screen) {
            const sf::FloatRect area = geometry.fill(cell);
            quad(area.left, area.top, area.left + area.width, area.top + area.height,
                 sf::FloatRect(1, 1, 0, 0), sf::Color::Black);
            if (cell.code == ' ') continue;
            const sf::Glyph& glyph = font.getGlyph(cell.code, geometry.character_size, true);
            const sf::Vector2f origin = geometry.glyphOrigin(cell);
            const float s = geometry.glyph_scale;
            const float top = origin.y + geometry.character_size + glyph.bounds.top - 1;
            const sf::IntRect& t = glyph.textureRect;
            quad(origin.x + s * (glyph.bounds.left - 1), top,
                 origin.x + s * (glyph.bounds.left + glyph.bounds.width + 1),
                 top + glyph.bounds.height + 2,
                 sf::FloatRect(t.left - 1, t.top - 1, t.width + 2, t.height + 2),
                 zv::colorToSFML(cell.color));
        }
        window.draw(vertices, &font.getTexture(geometry.character_size));
    }

  private:
    void quad(float left, float top, float right, float bottom, const sf::FloatRect& uv,
              sf::Color color) {
        const sf::Vector2f a(left, top), b(right, top), c(left, bottom), d(right, bottom);
        const sf::Vector2f ua(uv.left, uv.top), ub(uv.left + uv.width, uv.top),
            uc(uv.left, uv.top + uv.height), ud(uv.left + uv.width, uv.top + uv.height);
        vertices.append(sf::Vertex(a, color, ua));
        vertices.append(sf::Vertex(b, color, ub));
        vertices.append(sf::Vertex(c, color, uc));
        vertices.append(sf::Vertex(c, color, uc));
        vertices.append(sf::Vertex(b, color, ub));
        vertices.append(sf::Vertex(d, color, ud));
    }

    sf::RenderWindow& window;
    const sf::Font& font;
    const Geometry& geometry;
    sf::VertexArray vertices;
};

// One frame: draw, then show and clear as the engine's swap does.
void frame(Side& side, const Screen& screen) {
    side.draw(screen);
    zv::DisplayManager::getInstance().swapBuffers();
}

Timing timeRound(Side& side, const Screen& screen) {
    const double cpu_start = cpuMilliseconds();
    const auto wall_start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES_PER_ROUND; i++)
        frame(side, screen);
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - wall_start;
    return {wall.count() / FRAMES_PER_ROUND, (cpuMilliseconds() - cpu_start) / FRAMES_PER_ROUND};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The picture a side draws, read back before it is shown.
sf::Image picture(Side& side, const Screen& screen) {
    sf::RenderWindow& window = *zv::DisplayManager::getInstance().getWindow();
    side.draw(screen);
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    zv::DisplayManager::getInstance().swapBuffers();
    return texture.copyToImage();
}

// How many pixels differ from the reference picture, and by how much at most.
void comparePictures(const char* screen_name, std::vector<Side*>& sides, const Screen& screen) {
    const sf::Image reference = picture(*sides[1], screen);
    for (Side* side : sides) {
        const sf::Image image = picture(*side, screen);
        int differing = 0;
        int worst = 0;
        for (unsigned y = 0; y < image.getSize().y; y++) {
            for (unsigned x = 0; x < image.getSize().x; x++) {
                const sf::Color a = image.getPixel(x, y);
                const sf::Color b = reference.getPixel(x, y);
                const int off =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                if (off == 0) continue;
                differing++;
                worst = std::max(worst, off);
            }
        }
        std::printf("  %s picture, %-9s: %d pixels differ from the reference (at most by %d)\n",
                    screen_name, side->name, differing, worst);
    }
}

// The engine is sides[0].
void runScreen(const char* screen_name, EngineSide& engine, std::vector<Side*>& sides,
               const Screen& screen) {
    comparePictures(screen_name, sides, screen);
    for (Side* side : sides)
        timeRound(*side, screen); // fills the glyph caches and the batch

    std::vector<std::vector<double>> wall(sides.size()), cpu(sides.size());
    long engine_allocations = 0;
    engine.drawing_allocations = 0;
    for (int round = 0; round < ROUNDS; round++) {
        // Each round starts with another side, so none always runs on the
        // heels of the same one.
        for (size_t k = 0; k < sides.size(); k++) {
            const size_t i = (round + k) % sides.size();
            const long before = allocations;
            const Timing t = timeRound(*sides[i], screen);
            if (i == 0) engine_allocations += allocations - before;
            wall[i].push_back(t.wall_ms);
            cpu[i].push_back(t.cpu_ms);
        }
    }

    std::printf("%s: %zu characters, %d rounds of %d frames each side, medians in ms/frame\n",
                screen_name, screen.size(), ROUNDS, FRAMES_PER_ROUND);
    for (size_t i = 0; i < sides.size(); i++) {
        std::vector<double> speedup;
        for (int round = 0; round < ROUNDS; round++)
            speedup.push_back(cpu[i][round] / cpu[0][round]);
        std::printf("  %-9s wall %6.2f  cpu %6.2f  cpu / engine's %5.2f (median of rounds)\n",
                    sides[i]->name, median(wall[i]), median(cpu[i]), median(speedup));
    }
    const double frames = ROUNDS * FRAMES_PER_ROUND;
    std::printf("  engine allocations once warm, per frame: %.2f in drawing the characters, "
                "%.2f in the swap (the batch's draw call, SFML's display and clear)\n",
                engine.drawing_allocations / frames,
                (engine_allocations - engine.drawing_allocations) / frames);
}

// The engine alone, on the ASCII screen and the mixed Unicode one in
// alternating rounds: what Unicode costs once warm.
void compareScreens(EngineSide& engine, const Screen& ascii, const char* unicode_name,
                    const Screen& unicode) {
    std::vector<double> ascii_cpu, unicode_cpu, ratio;
    double ascii_calls = 0, unicode_calls = 0;
    for (int round = 0; round < ROUNDS; round++) {
        double calls = engine.calls_ms;
        const double a = timeRound(engine, ascii).cpu_ms;
        ascii_calls += engine.calls_ms - calls;
        calls = engine.calls_ms;
        const double u = timeRound(engine, unicode).cpu_ms;
        unicode_calls += engine.calls_ms - calls;
        ascii_cpu.push_back(a);
        unicode_cpu.push_back(u);
        ratio.push_back(u / a);
    }
    const double frames = ROUNDS * FRAMES_PER_ROUND;
    std::printf("engine, full screen: ASCII cpu %6.2f, %s cpu %6.2f ms/frame, "
                "Unicode / ASCII %5.2f (median of rounds)\n",
                median(ascii_cpu), unicode_name, median(unicode_cpu), median(ratio));
    std::printf("  of which the drawing calls, the engine's own work: ASCII %5.3f, %s "
                "%5.3f ms/frame\n",
                ascii_calls / frames, unicode_name, unicode_calls / frames);
}

} // namespace

int main() {
    zv::Config::getInstance().loadConfig("window_title:engine,");
    zv::DisplayManager& display = zv::DisplayManager::getInstance();
    if (display.startUp() != 0) {
        std::fprintf(stderr, "draw_grid: the display manager did not start (no X display?)\n");
        return 1;
    }
    sf::RenderWindow& window = *display.getWindow();
    window.setVerticalSyncEnabled(false);

    const float cell_width = zv::charWidth();
    const float cell_height = zv::charHeight();
    const Geometry geometry{cell_width, cell_height, display.getGlyphScale(),
                            display.getGlyphOffset(),
                            static_cast<unsigned int>(zv::Config::getInstance().getFontScale() *
                                                      std::min(cell_width, cell_height))};
    sf::Font font;
    if (!font.loadFromFile("zv-font.ttf")) return 1;

    EngineSide engine("engine", true);
    EngineSide reference("reference", false);
    PerCellSide per_cell(window, font, geometry);
    ArraySide array(window, font, geometry);
    std::vector<Side*> sides = {&engine, &reference, &per_cell, &array};

    std::printf("draw_grid: %d x %d cells, vertical sync off, glyph scale %.4f\n", COLUMNS, ROWS,
                geometry.glyph_scale);
    runScreen("full screen", engine, sides, fullScreen());
    runScreen("mixed Unicode", engine, sides, unicodeScreen());
    runScreen("panels", engine, sides, typicalUnicodeScreen());
    runScreen("game-like", engine, sides, gameScreen());
    compareScreens(engine, fullScreen(), "mixed Unicode", unicodeScreen());
    compareScreens(engine, fullScreen(), "panels", typicalUnicodeScreen());
    display.setBatched(true);
    display.shutDown();
    return 0;
}
