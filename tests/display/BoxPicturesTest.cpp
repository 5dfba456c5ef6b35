// Box drawing as pictures: a character of many pieces is drawn once for its
// cell size and then placed from the strip, one of few pieces stays pieces
// (so lines in a row still merge), and a cell too large for the strip falls
// back to pieces.

#include <gtest/gtest.h>

#include "engine/display/detail/BoxPictures.h"

namespace zv {
namespace {

constexpr int LINE = 2;
const PixelCell CELL{130, 64, 143, 96}; // 13 x 32 pixels

TEST(BoxPictures, ManyPiecesBecomeOnePictureAFewStayPieces) {
    const struct {
        char32_t code;
        bool picture;
    } cases[] = {
        {U'─', false}, {U'█', false}, {U'┼', false}, {U'╬', true}, {U'╭', true}, {U'┄', true},
    };
    BoxPictures pictures;
    pictures.open(sf::Vector2u(13, 32), LINE);
    for (const auto& c : cases) {
        CellPiece pieces[MAX_CELL_PIECES];
        CellPicture picture;
        const int count = pictures.find(c.code, CELL, pieces, picture);
        EXPECT_EQ(count == 0, c.picture) << static_cast<int>(c.code);
        EXPECT_EQ(count, c.picture ? 0 : boxPieces(c.code, CELL, LINE, pieces));
        if (!c.picture) continue;
        EXPECT_GE(picture.area.left, CELL.left);
        EXPECT_GE(picture.area.top, CELL.top);
        EXPECT_LE(picture.area.left + picture.area.width, CELL.right);
        EXPECT_LE(picture.area.top + picture.area.height, CELL.bottom);
        EXPECT_EQ(picture.area.width, picture.strip_area.width);
        EXPECT_EQ(picture.area.height, picture.strip_area.height);
    }
}

TEST(BoxPictures, ACellSizeIsDrawnOnceAndPlacedAnywhere) {
    BoxPictures pictures;
    pictures.open(sf::Vector2u(13, 32), LINE);
    CellPiece pieces[MAX_CELL_PIECES];
    CellPicture first, second;
    ASSERT_EQ(pictures.find(U'╬', CELL, pieces, first), 0);
    EXPECT_TRUE(pictures.takeChanged());
    const PixelCell moved{CELL.left + 40, CELL.top + 7, CELL.right + 40, CELL.bottom + 7};
    ASSERT_EQ(pictures.find(U'╬', moved, pieces, second), 0);
    EXPECT_FALSE(pictures.takeChanged());
    EXPECT_EQ(second.strip_area, first.strip_area);
    EXPECT_EQ(second.area.left, first.area.left + 40);
    EXPECT_EQ(second.area.top, first.area.top + 7);
}

TEST(BoxPictures, CellLargerThanTheStripsSlotsIsDrawnAsPieces) {
    BoxPictures pictures;
    pictures.open(sf::Vector2u(13, 32), LINE);
    const PixelCell large{0, 0, 20, 40};
    CellPiece pieces[MAX_CELL_PIECES];
    CellPicture picture;
    EXPECT_EQ(pictures.find(U'╬', large, pieces, picture), boxPieces(U'╬', large, LINE, pieces));
}

} // namespace
} // namespace zv
