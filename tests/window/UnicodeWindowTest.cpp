// Unicode on a real window: box-drawing lines join from cell to cell, a
// full block fills its cell, every box-drawing character shows the very
// pixels of its pieces, a code point the font lacks shows a box and is
// logged once, and a tileset draws cells from its tiles in their colours.
// Read back from screenshots of the X screen; runs under xvfb-run.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include "engine/display/DisplayManager.h"
#include "engine/display/detail/BoxDrawing.h"
#include "engine/text/Config.h"
#include "support/LogCapture.h"
#include "support/Screenshot.h"
#include "support/TempFile.h"

namespace zv {
namespace {

using test::Ink;
using test::Screenshot;
using test::showFrame;

// The pixels a cell's background fill covers: one cell from a tenth of a
// cell left of and a fifth of a cell below its corner, the pixels whose
// centres lie inside.
sf::IntRect cellPixels(Vector cell, int cells = 1) {
    const auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    const float width = charWidth();
    const float height = charHeight();
    const int left = first(cell.getX() * width - width / 10);
    const int right = first((cell.getX() + cells) * width - width / 10);
    const int top = first(cell.getY() * height + height / 5);
    const int bottom = first((cell.getY() + 1) * height + height / 5);
    return sf::IntRect(left, top, right - left, bottom - top);
}

Ink inkOf(const sf::IntRect& area) {
    Ink ink;
    for (int y = area.top; y < area.top + area.height; y++)
        for (int x = area.left; x < area.left + area.width; x++)
            ink.add(x, y);
    return ink;
}

// Where a run of cells shows a colour, pixel line by pixel line across the
// run: a pixel column's rows for a horizontal run, a pixel row's columns
// for a vertical one. A line that joins shows the same on every one.
void expectUnbroken(const Screenshot& shot, sf::Color color, Vector first_cell, int cells,
                    bool horizontal, const std::string& what) {
    const float more = static_cast<float>(cells - 1);
    const sf::IntRect first = cellPixels(first_cell);
    const sf::IntRect last =
        cellPixels(first_cell + (horizontal ? Vector(more, 0) : Vector(0, more)));
    const auto inkAcross = [&](int line) {
        std::set<int> found;
        const int from = horizontal ? first.top : first.left;
        const int to = from + (horizontal ? first.height : first.width);
        for (int i = from; i < to; i++)
            if ((horizontal ? shot.at(line, i) : shot.at(i, line)) == color) found.insert(i);
        return found;
    };
    const int begin = horizontal ? first.left : first.top;
    const int end = horizontal ? last.left + last.width : last.top + last.height;
    const std::set<int> expected = inkAcross(begin);
    ASSERT_FALSE(expected.empty()) << what;
    for (int line = begin + 1; line < end; line++)
        ASSERT_EQ(inkAcross(line), expected) << what << ": broken at pixel line " << line;
}

class UnicodeWindowTest : public ::testing::Test {
  protected:
    void start(const std::string& settings = "") {
        Config::getInstance().reset();
        Config::getInstance().loadConfig(settings);
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_NE(display.getWindow(), nullptr);
    }
    void TearDown() override {
        display.shutDown();
        Config::getInstance().reset();
    }

    DisplayManager& display = DisplayManager::getInstance();
    test::LogCapture log;
};

TEST_F(UnicodeWindowTest, BoxLines_JoinWithNoGapBetweenCells) {
    start();
    // On whole cells and between them, as moving objects are drawn.
    const Vector starts[] = {Vector(5, 3), Vector(30.5f, 12.3f)};
    for (const Vector& at : starts) {
        display.drawString(at, "═══──────━━━", LEFT_JUSTIFIED, RED);
        for (int row = 0; row < 5; row++) {
            display.drawCh(at + Vector(14, 1 + row), U'│', GREEN);
            display.drawCh(at + Vector(16, 1 + row), U'║', GREEN);
        }
    }
    const Screenshot shot = showFrame();
    for (const Vector& at : starts) {
        expectUnbroken(shot, sf::Color::Red, at, 3, true, "═");
        expectUnbroken(shot, sf::Color::Red, at + Vector(3, 0), 6, true, "─");
        expectUnbroken(shot, sf::Color::Red, at + Vector(9, 0), 3, true, "━");
        expectUnbroken(shot, sf::Color::Green, at + Vector(14, 1), 5, false, "│");
        expectUnbroken(shot, sf::Color::Green, at + Vector(16, 1), 5, false, "║");
    }
}

TEST_F(UnicodeWindowTest, FullBlock_FillsItsCellExactly) {
    start();
    display.drawCh(Vector(10, 12), U'█', RED);
    display.drawString(Vector(20, 5), "████", LEFT_JUSTIFIED, GREEN);
    display.drawString(Vector(40, 5), "▀▄", LEFT_JUSTIFIED, YELLOW);
    const Screenshot shot = showFrame();

    const sf::IntRect cell = cellPixels(Vector(10, 12));
    const Ink red = shot.findInk(test::exactly(sf::Color::Red));
    EXPECT_EQ(red, inkOf(cell));
    EXPECT_EQ(red.pixels, cell.width * cell.height);
    // Blocks side by side tile: one solid rectangle.
    const Ink green = shot.findInk(test::exactly(sf::Color::Green));
    const sf::IntRect run = cellPixels(Vector(20, 5), 4);
    EXPECT_EQ(green, inkOf(run));
    EXPECT_EQ(green.pixels, run.width * run.height);
    // Half blocks: the upper half of one cell, the lower half of the next.
    const Ink yellow = shot.findInk(test::exactly(sf::Color::Yellow));
    const sf::IntRect pair = cellPixels(Vector(40, 5), 2);
    EXPECT_EQ(yellow.left, pair.left);
    EXPECT_EQ(yellow.right, pair.left + pair.width - 1);
    EXPECT_EQ(yellow.pixels, pair.width * pair.height / 2);
}

// Characters of many pieces are drawn from pictures made once per cell
// size: each must show what its pieces show when the rasteriser draws them,
// in cells of every width the grid has.
TEST_F(UnicodeWindowTest, BoxDrawing_ShowsThePixelsOfItsPiecesDrawnDirectly) {
    start();
    const auto cellOf = [](char32_t code) {
        const int i = static_cast<int>(code - 0x2500);
        return Vector(static_cast<float>(i % 80), static_cast<float>(2 + i / 80 * 3));
    };
    for (char32_t code = 0x2500; code <= 0x259F; code++)
        display.drawCh(cellOf(code), code, WHITE);
    const Screenshot drawn = showFrame("box-drawing-drawn");

    // The light line's width, as the window works it out.
    const int line = std::max(1, static_cast<int>(std::lround(charWidth() / 8)));
    sf::VertexArray triangles(sf::Triangles);
    for (char32_t code = 0x2500; code <= 0x259F; code++) {
        const sf::IntRect area = cellPixels(cellOf(code));
        const PixelCell cell{area.left, area.top, area.left + area.width, area.top + area.height};
        CellPiece pieces[MAX_CELL_PIECES];
        const int count = boxPieces(code, cell, line, pieces);
        for (int i = 0; i < count; i++) {
            const sf::Color color(255, 255, 255, pieces[i].alpha);
            for (const int corner : {0, 1, 2, 2, 1, 3})
                triangles.append(sf::Vertex(pieces[i].corners[corner], color));
        }
    }
    display.getWindow()->draw(triangles);
    const Screenshot direct = showFrame("box-drawing-direct");

    int differing = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
            if (drawn.at(x, y) != direct.at(x, y)) differing++;
    EXPECT_EQ(differing, 0);
}

TEST_F(UnicodeWindowTest, MissingGlyph_ShowsABoxAndWarnsOncePerCodePoint) {
    start();
    const std::string warning_ideograph =
        "DisplayManager::drawCh(): Warning! 'zv-font.ttf' has no glyph for U+4E2D; it is drawn "
        "as a box.";
    const std::string warning_thai =
        "DisplayManager::drawCh(): Warning! 'zv-font.ttf' has no glyph for U+0E01; it is drawn "
        "as a box.";
    for (int frame = 0; frame < 2; frame++) {
        display.drawCh(Vector(50, 20), U'中', CYAN);
        display.drawCh(Vector(10, 20), U'\u0E01', MAGENTA);
        const Screenshot shot = showFrame("missing-" + std::to_string(frame));
        // A box over the cells the character takes: two for a wide one.
        const Ink wide = shot.findInk(test::exactly(sf::Color::Cyan));
        const sf::IntRect two_cells = cellPixels(Vector(50, 20), 2);
        EXPECT_GT(wide.pixels, 50);
        EXPECT_GT(wide.left, two_cells.left);
        EXPECT_GT(wide.right - wide.left, two_cells.width / 2);
        EXPECT_LT(wide.right, two_cells.left + two_cells.width);
        EXPECT_GT(shot.findInk(test::exactly(sf::Color::Magenta)).pixels, 30);
    }
    EXPECT_EQ(log.count(warning_ideograph), 1);
    EXPECT_EQ(log.count(warning_thai), 1);
}

// A tileset of 8 x 8 tiles, white on black: 'A' has its upper half lit, '█'
// all of it, '─' two rows in the middle; every other tile is dark.
void writeTileset(const std::string& path) {
    sf::Image image;
    image.create(128, 128, sf::Color::Black);
    const auto light = [&image](int tile, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                image.setPixel(static_cast<unsigned>(tile % 16 * 8 + x),
                               static_cast<unsigned>(tile / 16 * 8 + y), sf::Color::White);
    };
    light('A', 0, 0, 8, 4);
    light(0xDB, 0, 0, 8, 8);
    light(0xC4, 0, 3, 8, 5);
    ASSERT_TRUE(image.saveToFile(path));
}

TEST_F(UnicodeWindowTest, Tileset_DrawsEachCellFromItsTileInTheCellsColour) {
    const test::TempFile tileset("", ".png");
    writeTileset(tileset.path());
    start("tileset:" + tileset.path() + ",");
    display.drawCh(Vector(10, 5), 'A', RED);
    display.drawCh(Vector(12, 5), U'█', GREEN);
    display.drawString(Vector(20, 8), "────", LEFT_JUSTIFIED, YELLOW);
    display.drawCh(Vector(30, 8), U'é', WHITE);    // its tile is dark
    display.drawCh(Vector(40, 10), U'€', MAGENTA); // no tile: a box
    display.drawCh(Vector(50, 10), U'╭', CYAN);    // no tile: built from pieces
    const Screenshot shot = showFrame();

    // The tile is stretched over the cell: its upper half over the upper half.
    const sf::IntRect a = cellPixels(Vector(10, 5));
    const Ink red = shot.findInk(test::exactly(sf::Color::Red));
    EXPECT_EQ(red, inkOf(sf::IntRect(a.left, a.top, a.width, a.height / 2)));
    EXPECT_EQ(shot.findInk(test::exactly(sf::Color::Green)), inkOf(cellPixels(Vector(12, 5))));
    expectUnbroken(shot, sf::Color::Yellow, Vector(20, 8), 4, true, "the tileset's ─");
    EXPECT_EQ(shot.findInk(test::exactly(sf::Color::White)).pixels, 0);
    EXPECT_GT(shot.findInk(test::exactly(sf::Color::Magenta)).pixels, 30);
    EXPECT_GT(shot.findInk(test::exactly(sf::Color::Cyan)).pixels, 10);
    EXPECT_EQ(log.count("DisplayManager::drawCh(): Warning! '" + tileset.path() +
                        "' has no glyph for U+20AC; it is drawn as a box."),
              1);
    EXPECT_EQ(log.count("DisplayManager::drawCh(): Warning! '" + tileset.path() +
                        "' has no glyph for U+00E9; it is drawn as a box."),
              0);
}

TEST(UnicodeStartUpTest, BadTileset_IsRefusedWithAClearLine) {
    test::LogCapture log;
    const test::TempFile not_an_image("a tileset in words\n", ".png");
    Config::getInstance().reset();
    Config::getInstance().loadConfig("tileset:" + not_an_image.path() + ",");
    DisplayManager& display = DisplayManager::getInstance();
    EXPECT_EQ(display.startUp(), -1);
    EXPECT_TRUE(log.contains("DisplayManager::startUp(): Error! Tileset '" + not_an_image.path() +
                             "' is not a PNG image."));
    EXPECT_FALSE(display.isStarted());
    display.shutDown();
    Config::getInstance().reset();
}

} // namespace
} // namespace zv
