// Glyphs on a real window: each stays whole beside its neighbours, looks
// the same at every fractional position, and the batched frame shows what
// drawing every character on its own shows. Read back from screenshots of
// the X screen; runs under xvfb-run (see tests/CMakeLists.txt).

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/DisplayManager.h"
#include "engine/display/Shape.h"
#include "engine/text/Config.h"
#include "engine/text/utf8.h"
#include "support/LogCapture.h"
#include "support/Screenshot.h"

namespace zv {
namespace {

using test::Screenshot;
using test::showFrame;

// Lines of text drawn as one block: the game's own strings, every printable
// ASCII character, accented letters, symbols, box drawing and blocks, and a
// code point the font lacks (its box).
const std::vector<std::string> TEXT_BLOCK = {
    "Points 100 <(o)> MW@#%&",
    "!\"#$%&'()*+,-./0123456789:;<=>?@AB",
    "CDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcde",
    "fghijklmnopqrstuvwxyz{|}~ _|_ [#]",
    "ÀÉÎÕÜÇÑÅØ àéîõüçñåøÿ ÆæŒœßĳŁłŴ",
    "─│┌┐└┘├┤┬┴┼═║╔╗╚╝╬╭╯┄ ▀▄█▌▐░▒▓▙",
    "←↑→↓♠♥♦♣☺★•…€£¥©®°±×÷∞√≈ \U0010FFFD",
};

// A line's characters, one per cell: the lines hold no wide ones.
std::vector<char32_t> codesOf(const std::string& line) {
    std::vector<char32_t> codes;
    forEachCodePoint(line, [&codes](char32_t code) { codes.push_back(code); });
    return codes;
}

class GlyphWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_NE(display.getWindow(), nullptr);
    }
    void TearDown() override {
        display.setBatched(true);
        display.shake(0, 0, 0);
        display.shutDown();
        Config::getInstance().reset();
    }

    DisplayManager& display = DisplayManager::getInstance();
    test::LogCapture log;
};

// The cells of a text block fall into four classes by the parity of their
// column and row: no two cells of one class touch, even at a corner.
int cellClass(int column, int row) {
    return column % 2 + 2 * (row % 2);
}

// Draws the block at a corner: first the cells of one class in red, then,
// unless alone, every other cell in green, so each red glyph has a
// neighbour drawn after it on every side.
void drawBlock(Vector corner, int red_class, bool alone) {
    DisplayManager& display = DisplayManager::getInstance();
    for (int pass = 0; pass < (alone ? 1 : 2); pass++) {
        for (int row = 0; row < static_cast<int>(TEXT_BLOCK.size()); row++) {
            const std::vector<char32_t> line = codesOf(TEXT_BLOCK[row]);
            for (int column = 0; column < static_cast<int>(line.size()); column++) {
                const bool red = cellClass(column, row) == red_class;
                if (red != (pass == 0)) continue;
                display.drawCh(corner + Vector(column, row), line[column], red ? RED : GREEN);
            }
        }
    }
}

// Where the red channels of two pictures of the window differ.
std::vector<std::string> redDifferences(const Screenshot& a, const Screenshot& b) {
    std::vector<std::string> differences;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
            if (a.at(x, y).r != b.at(x, y).r)
                differences.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    return differences;
}

TEST_F(GlyphWindowTest, Neighbours_NeverCutAGlyph) {
    // Two copies of the block: one on whole cells, one between cells on
    // both axes, as moving objects are drawn.
    const Vector corners[] = {Vector(2, 1), Vector(42.5f, 8.3f)};
    for (int red_class = 0; red_class < 4; red_class++) {
        for (const Vector& corner : corners)
            drawBlock(corner, red_class, true);
        const Screenshot alone = showFrame("glyphs-alone-" + std::to_string(red_class));
        for (const Vector& corner : corners)
            drawBlock(corner, red_class, false);
        const Screenshot crowded = showFrame("glyphs-crowded-" + std::to_string(red_class));

        const std::vector<std::string> cut = redDifferences(alone, crowded);
        EXPECT_TRUE(cut.empty()) << "class " << red_class << ": " << cut.size()
                                 << " pixels of red glyphs changed by their neighbours, first "
                                 << cut.front();
        EXPECT_GT(alone.findInk(test::exactly(sf::Color::Red)).pixels, 500);
    }
}

// The red pixels of an area, relative to its corner, as text.
std::string redPattern(const Screenshot& shot, int left, int top, int width, int height) {
    const test::Ink ink =
        shot.findInk([](sf::Color c) { return c.r > 0; }, sf::IntRect(left, top, width, height));
    std::ostringstream pattern;
    for (int y = ink.top; y <= ink.bottom; y++) {
        for (int x = ink.left; x <= ink.right; x++)
            pattern << static_cast<int>(shot.at(x, y).r) << ' ';
        pattern << '\n';
    }
    return pattern.str();
}

TEST_F(GlyphWindowTest, FractionalPositions_DrawTheSameGlyph) {
    // Whole-pixel rounding of the glyph's origin: at every fraction of a
    // cell a glyph is the same picture, only moved.
    const float fractions[] = {0, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f};
    for (int i = 0; i < 6; i++)
        display.drawCh(Vector(4 + 6 * i + fractions[i], 5), 'M', RED);
    const Screenshot shot = showFrame();

    const int cell_width = static_cast<int>(charWidth());
    const std::string first =
        redPattern(shot, 4 * cell_width - cell_width, 5 * 32, 3 * cell_width, 64);
    ASSERT_GT(first.size(), 100u);
    for (int i = 1; i < 6; i++) {
        const int left = static_cast<int>((4 + 6 * i) * charWidth()) - cell_width;
        EXPECT_EQ(redPattern(shot, left, 5 * 32, 3 * cell_width, 64), first)
            << "at a fraction of " << fractions[i];
    }
}

// A picture drawn once through the batch and once a character at a time:
// the two must agree but for a handful of pixels, each off by at most one
// level per channel.
void expectSamePicture(const std::string& name, const std::function<void()>& scene) {
    DisplayManager& display = DisplayManager::getInstance();
    std::vector<Screenshot> shots;
    for (const bool batched : {false, true}) {
        display.setBatched(batched);
        // The same shake, if any, both times.
        std::srand(7);
        ASSERT_EQ(display.swapBuffers(), 0);
        scene();
        shots.push_back(showFrame(name + (batched ? "-batched" : "-reference")));
    }
    int differing = 0;
    int worst = 0;
    std::ostringstream where;
    for (int y = 0; y < 768; y++) {
        for (int x = 0; x < 1024; x++) {
            const sf::Color a = shots[0].at(x, y);
            const sf::Color b = shots[1].at(x, y);
            const int off =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (off == 0) continue;
            if (differing++ < 5) where << " (" << x << ", " << y << ") by " << off;
            worst = std::max(worst, off);
        }
    }
    // The rasteriser may round a blended edge pixel of a glyph one level
    // apart when it is drawn in a batch.
    EXPECT_LE(differing, 12) << name << ", first at" << where.str();
    EXPECT_LE(worst, 1) << name << ": " << differing << " pixels differ, first at" << where.str();
}

Color randomColor() {
    return static_cast<Color>(std::rand() % 8);
}

TEST_F(GlyphWindowTest, Batched_MatchesDrawingEachCharacter) {
    std::srand(3);
    std::vector<std::pair<char, Color>> screen;
    for (int i = 0; i < 80 * 24; i++)
        screen.emplace_back(static_cast<char>(' ' + std::rand() % 95), randomColor());
    expectSamePicture("full-screen", [&] {
        for (int i = 0; i < 80 * 24; i++)
            display.drawCh(Vector(i % 80, i / 80), screen[i].first, screen[i].second);
    });

    // A sparse field of moving things at fractional positions.
    const auto field = [&] {
        display.drawString(Vector(70, 0), "Points 100", LEFT_JUSTIFIED, YELLOW);
        for (int i = 0; i < 36; i++) {
            const Vector enemy(3.3f + (i % 12) * 6.4f, 2.5f + (i / 12) * 3);
            display.drawString(enemy, "<(o)>", CENTER_JUSTIFIED, i % 2 ? RED : MAGENTA);
            display.drawString(enemy + Vector(0, 1), "/ \\", CENTER_JUSTIFIED, WHITE);
        }
        for (int i = 0; i < 12; i++)
            display.drawCh(Vector(5.5f + i * 6.1f, 12 + i % 5), '|', CYAN);
        display.drawString(Vector(40.6f, 21), "_/^\\_", CENTER_JUSTIFIED, GREEN);
        display.drawString(Vector(40.6f, 22), "[###]", CENTER_JUSTIFIED, GREEN);
    };
    expectSamePicture("game-field", field);

    // Overlapping objects, lower altitudes first, with shapes between
    // them: each layer must cover the one before exactly as drawn.
    expectSamePicture("overlapping", [&] {
        display.drawString(Vector(30, 10), "##########", LEFT_JUSTIFIED, BLUE);
        display.drawString(Vector(30, 11), "##########", LEFT_JUSTIFIED, BLUE);
        Shape circle;
        circle.setColor(YELLOW);
        ASSERT_EQ(circle.draw(Vector(34, 11)), 0);
        display.drawString(Vector(31.5f, 10.5f), "<(o)>", LEFT_JUSTIFIED, RED);
        display.drawString(Vector(33.2f, 11), "@@", LEFT_JUSTIFIED, WHITE);
        Shape square;
        square.setType(SQUARE);
        square.setColor(0, 120, 255);
        ASSERT_EQ(square.draw(Vector(36, 10)), 0);
        display.drawString(Vector(36, 10), " W ", LEFT_JUSTIFIED, GREEN);
    });

    // Every kind of glyph: the font's, squeezed ones, wide ones, pieces of
    // box drawing and blocks, and the box of a glyph the font lacks.
    const auto unicode = [&] {
        for (int row = 0; row < static_cast<int>(TEXT_BLOCK.size()); row++)
            display.drawString(Vector(3.5f, 2 + 3 * row), TEXT_BLOCK[row], LEFT_JUSTIFIED,
                               static_cast<Color>(1 + row % 7));
        display.drawString(Vector(40, 1.5f), "☕♈⚡ wide", LEFT_JUSTIFIED, YELLOW);
    };
    expectSamePicture("unicode", unicode);

    display.shake(3, 2, 5);
    expectSamePicture("shaking", field);
    display.shake(3, 2, 5);
    expectSamePicture("shaking-unicode", unicode);
}

} // namespace
} // namespace zv
