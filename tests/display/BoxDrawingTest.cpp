// Box drawing and block elements as pieces: painted into a small picture of
// one cell, every line meets the cell's edge exactly where the line of a
// neighbouring cell meets it, and blocks cover their part of the cell.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/detail/BoxDrawing.h"
#include "engine/text/utf8.h"

namespace zv {
namespace {

constexpr int LINE = 2;

// Which pixels of a cell the pieces cover, and with how much colour: a pixel
// is covered when its centre lies in a piece, as the rasteriser decides.
class Painting {
  public:
    // A margin of pixels around the cell shows pieces that leave it.
    static constexpr int MARGIN = 4;

    Painting(const CellPiece* pieces, int count, const PixelCell& cell)
        : width(cell.right - cell.left + 2 * MARGIN), height(cell.bottom - cell.top + 2 * MARGIN),
          alpha(static_cast<std::size_t>(width * height), 0) {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                for (int i = 0; i < count; i++)
                    if (covers(pieces[i], cell.left - MARGIN + x + 0.5f,
                               cell.top - MARGIN + y + 0.5f))
                        at(x, y) = std::max(at(x, y), static_cast<int>(pieces[i].alpha));
    }

    // Relative to the cell's corner.
    int colourAt(int x, int y) const { return alpha[index(x + MARGIN, y + MARGIN)]; }
    bool covered(int x, int y) const { return colourAt(x, y) != 0; }
    // Any cover outside the cell.
    bool spills() const {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (alpha[index(x, y)] != 0 &&
                    (x < MARGIN || y < MARGIN || x >= width - MARGIN || y >= height - MARGIN))
                    return true;
        return false;
    }

  private:
    static float cross(sf::Vector2f a, sf::Vector2f b, sf::Vector2f p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    static bool inTriangle(sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, sf::Vector2f p) {
        const float ab = cross(a, b, p);
        const float bc = cross(b, c, p);
        const float ca = cross(c, a, p);
        return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
    }
    // The two triangles the batch draws.
    static bool covers(const CellPiece& piece, float x, float y) {
        const sf::Vector2f p(x, y);
        const sf::Vector2f* c = piece.corners;
        return inTriangle(c[0], c[1], c[2], p) || inTriangle(c[2], c[1], c[3], p);
    }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
    int& at(int x, int y) { return alpha[index(x, y)]; }

    int width;
    int height;
    std::vector<int> alpha;
};

Painting paint(char32_t code, const PixelCell& cell) {
    CellPiece pieces[MAX_CELL_PIECES];
    const int count = boxPieces(code, cell, LINE, pieces);
    return Painting(pieces, count, cell);
}

enum Side { TOP, RIGHT, BOTTOM, LEFT };

// What a character shows along one edge of its cell: the covered pixels of
// its outermost row or column, as a string of '#' and '.'.
std::string edge(const Painting& painting, const PixelCell& cell, Side side) {
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    std::string profile;
    const bool across = side == TOP || side == BOTTOM;
    for (int i = 0; i < (across ? width : height); i++) {
        const int x = across ? i : side == LEFT ? 0 : width - 1;
        const int y = across ? (side == TOP ? 0 : height - 1) : i;
        profile += painting.covered(x, y) ? '#' : '.';
    }
    return profile;
}

// What a character's edge may show: nothing, or exactly what the plain
// light, heavy or double line shows there, so that it joins any neighbour.
// Returns '.', 'l', 'h', 'd', or '?' for anything else.
char weightAt(const Painting& painting, const PixelCell& cell, Side side) {
    const bool vertical = side == TOP || side == BOTTOM;
    const std::string shown = edge(painting, cell, side);
    if (shown.find('#') == std::string::npos) return '.';
    const struct {
        char weight;
        char32_t horizontal;
        char32_t vertical;
    } lines[] = {{'l', U'─', U'│'}, {'h', U'━', U'┃'}, {'d', U'═', U'║'}};
    for (const auto& line : lines)
        if (shown == edge(paint(vertical ? line.vertical : line.horizontal, cell), cell, side))
            return line.weight;
    return '?';
}

// The four weights, up, right, down, left.
std::string armsOf(char32_t code, const PixelCell& cell) {
    const Painting painting = paint(code, cell);
    std::string arms;
    for (const Side side : {TOP, RIGHT, BOTTOM, LEFT})
        arms += weightAt(painting, cell, side);
    return arms;
}

bool isDashed(char32_t code) {
    return (code >= 0x2504 && code <= 0x250B) || (code >= 0x254C && code <= 0x254F);
}

bool isDiagonal(char32_t code) {
    return code >= 0x2571 && code <= 0x2573;
}

TEST(BoxDrawing, EveryLineMeetsItsEdgeWhereItsNeighboursDo) {
    // Cells of both widths a 12.8-pixel grid gives.
    for (const PixelCell& cell : {PixelCell{0, 0, 13, 32}, PixelCell{26, 32, 38, 64}}) {
        for (char32_t code = 0x2500; code <= 0x257F; code++) {
            if (isDashed(code) || isDiagonal(code)) continue;
            const std::string arms = armsOf(code, cell);
            EXPECT_EQ(arms.find('?'), std::string::npos) << codePointName(code) << " " << arms;
            EXPECT_NE(arms, "....") << codePointName(code);
        }
    }
}

TEST(BoxDrawing, ArmsAreTheOnesTheCharactersAreNamedFor) {
    const PixelCell cell{0, 0, 13, 32};
    const struct {
        char32_t code;
        const char* arms; // up, right, down, left: '.', light, heavy, double
    } cases[] = {
        {U'─', ".l.l"}, {U'┃', "h.h."}, {U'┌', ".ll."}, {U'┍', ".hl."}, {U'┞', "hll."},
        {U'┼', "llll"}, {U'╋', "hhhh"}, {U'╒', ".dl."}, {U'╓', ".ld."}, {U'╔', ".dd."},
        {U'╡', "l.ld"}, {U'╤', ".dld"}, {U'╬', "dddd"}, {U'╭', ".ll."}, {U'╯', "l..l"},
        {U'╴', "...l"}, {U'╼', ".h.l"}, {U'╿', "h.l."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(armsOf(c.code, cell), c.arms) << codePointName(c.code);
}

TEST(BoxDrawing, LinesHaveTheirWeights) {
    const PixelCell cell{0, 0, 13, 32};
    EXPECT_EQ(edge(paint(U'─', cell), cell, LEFT),
              std::string(15, '.') + "##" + std::string(15, '.'));
    EXPECT_EQ(edge(paint(U'━', cell), cell, LEFT),
              std::string(14, '.') + "####" + std::string(14, '.'));
    EXPECT_EQ(edge(paint(U'═', cell), cell, LEFT),
              std::string(13, '.') + "##..##" + std::string(13, '.'));
    EXPECT_EQ(edge(paint(U'│', cell), cell, TOP), ".....##......");
    EXPECT_EQ(edge(paint(U'║', cell), cell, TOP), "...##..##....");
}

TEST(BoxDrawing, DiagonalsRunFromCornerToCorner) {
    const PixelCell cell{0, 0, 13, 32};
    const Painting rising = paint(U'╱', cell);
    EXPECT_TRUE(rising.covered(12, 0));
    EXPECT_TRUE(rising.covered(0, 31));
    EXPECT_TRUE(rising.covered(6, 16));
    EXPECT_FALSE(rising.covered(0, 0));
    EXPECT_FALSE(rising.covered(12, 31));
    const Painting cross = paint(U'╳', cell);
    for (const auto& corner : {std::pair{0, 0}, {12, 0}, {0, 31}, {12, 31}})
        EXPECT_TRUE(cross.covered(corner.first, corner.second));
}

TEST(BoxDrawing, JunctionsFillButDoubleCrossingsStayOpen) {
    const PixelCell cell{0, 0, 13, 32};
    // The middle of the cell: a crossing of single lines covers it, one of
    // double lines leaves it open, as the four corners between its lines.
    EXPECT_TRUE(paint(U'┼', cell).covered(6, 16));
    EXPECT_TRUE(paint(U'╋', cell).covered(6, 16));
    EXPECT_FALSE(paint(U'╬', cell).covered(6, 16));
    // Where the single line of ╤ meets the double one, it stops at the
    // lower line: nothing between the two.
    const Painting t_down = paint(U'╤', cell);
    EXPECT_FALSE(t_down.covered(6, 16));
    EXPECT_TRUE(t_down.covered(6, 18));
    // A dashed line has gaps; its edges are clear, so dashes keep their
    // spacing from cell to cell.
    const Painting dashes = paint(U'┄', cell);
    EXPECT_FALSE(dashes.covered(0, 15));
    EXPECT_FALSE(dashes.covered(12, 15));
    EXPECT_TRUE(dashes.covered(2, 15));
}

TEST(BoxDrawing, BlocksCoverTheirPartOfTheCellExactly) {
    const PixelCell cell{0, 0, 13, 32};
    struct Case {
        char32_t code;
        int left; // the covered area, pixels from the corner
        int top;
        int right;
        int bottom;
        int colour;
    };
    const Case cases[] = {
        {U'█', 0, 0, 13, 32, 255}, {U'▀', 0, 0, 13, 16, 255},  {U'▄', 0, 16, 13, 32, 255},
        {U'▌', 0, 0, 7, 32, 255},  {U'▐', 7, 0, 13, 32, 255},  {U'▁', 0, 28, 13, 32, 255},
        {U'▔', 0, 0, 13, 4, 255},  {U'▏', 0, 0, 2, 32, 255},   {U'▕', 11, 0, 13, 32, 255},
        {U'▘', 0, 0, 7, 16, 255},  {U'▗', 7, 16, 13, 32, 255}, {U'░', 0, 0, 13, 32, 64},
        {U'▒', 0, 0, 13, 32, 128}, {U'▓', 0, 0, 13, 32, 192},
    };
    for (const Case& c : cases) {
        const Painting painting = paint(c.code, cell);
        EXPECT_FALSE(painting.spills()) << codePointName(c.code);
        int wrong = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 13; x++) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                wrong += painting.colourAt(x, y) != (inside ? c.colour : 0);
            }
        EXPECT_EQ(wrong, 0) << codePointName(c.code);
    }
    // Three quadrants of ▙ leave the upper right one.
    const Painting corner = paint(U'▙', cell);
    EXPECT_TRUE(corner.covered(0, 0));
    EXPECT_FALSE(corner.covered(12, 0));
    EXPECT_TRUE(corner.covered(12, 31));
}

TEST(BoxDrawing, EveryCharacterOfBothBlocksStaysInItsCell) {
    const PixelCell cell{0, 0, 13, 32};
    for (char32_t code = 0x2500; code <= 0x259F; code++) {
        CellPiece pieces[MAX_CELL_PIECES];
        const int count = boxPieces(code, cell, LINE, pieces);
        EXPECT_GT(count, 0) << codePointName(code);
        EXPECT_FALSE(Painting(pieces, count, cell).spills()) << codePointName(code);
    }
    EXPECT_FALSE(isBoxDrawing(0x24FF));
    EXPECT_FALSE(isBoxDrawing(0x25A0));
}

TEST(BoxDrawing, MissingGlyphIsAnOutlinedBox) {
    const PixelCell cell{0, 0, 13, 32};
    CellPiece pieces[MAX_CELL_PIECES];
    const Painting box(pieces, missingGlyphPieces(cell, LINE, pieces), cell);
    EXPECT_FALSE(box.spills());
    EXPECT_FALSE(box.covered(6, 16));
    EXPECT_TRUE(box.covered(1, 16));
    EXPECT_TRUE(box.covered(6, 5));
    EXPECT_TRUE(box.covered(6, 26));
    EXPECT_FALSE(box.covered(0, 16));
}

} // namespace
} // namespace zv
