/*
 * Checks how a frame's text becomes positioned cells, how a sprite stores frames in a fixed number
 * of slots, and how an animation steps through them. The Frame tests gather what visitCells hands
 * out and compare it with the expected cells, so they need no display. The AnimationDraw tests
 * start a headless display, whose refusals show in draw's result, and follow the index and
 * slowdown count from one draw to the next.
 */
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/Frame.h"
#include "engine/animation/Sprite.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "engine/text/utf8.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// One cell as Frame::draw would hand it to the display.
struct Cell {
    float x;
    float y;
    char32_t code;
    // Comparing floats exactly works here: the expected positions are whole numbers or halves,
    // which a float holds without rounding.
    bool operator==(const Cell& other) const {
        return x == other.x && y == other.y && code == other.code;
    }
};

// GoogleTest finds this operator through Cell's namespace and prints mismatched cells with it.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "('" << toUtf8(cell.code) << "' at " << cell.x << "," << cell.y << ")";
}

// Gathers the visited cells in order. A transparency of 0 leaves out none of the characters used
// here, not even blanks.
std::vector<Cell> cellsOf(const Frame& frame, Vector position, char32_t transparency) {
    std::vector<Cell> cells;
    frame.visitCells(position, transparency, [&cells](Vector at, char32_t code) {
        cells.push_back({at.getX(), at.getY(), code});
        return 0;
    });
    return cells;
}

// The first column lies at x - width / 2 + 0.5: width 3 at x 4 starts at 3, width 4 at x 10 starts
// at 8.5. Rows follow the same rule. Cells past the end of a short string are not visited at all.
TEST(Frame, CellsAreCentredOnThePosition) {
    const struct {
        const char* what;
        Frame frame;
        Vector position;
        std::vector<Cell> cells;
    } cases[] = {
        {"1 x 1", Frame(1, 1, "a"), Vector(4, 7), {{4, 7, 'a'}}},
        {"3 x 3",
         Frame(3, 3, "abcdefghi"),
         Vector(4, 7),
         // clang-format off
         {{3, 6, 'a'}, {4, 6, 'b'}, {5, 6, 'c'},
          {3, 7, 'd'}, {4, 7, 'e'}, {5, 7, 'f'},
          {3, 8, 'g'}, {4, 8, 'h'}, {5, 8, 'i'}}},
        // clang-format on
        {"even width uses half cells",
         Frame(4, 1, "wxyz"),
         Vector(10, 0),
         {{8.5f, 0, 'w'}, {9.5f, 0, 'x'}, {10.5f, 0, 'y'}, {11.5f, 0, 'z'}}},
        {"empty frame", Frame(), Vector(4, 7), {}},
        {"string shorter than the frame",
         Frame(3, 3, "ab"),
         Vector(1, 1),
         {{0, 0, 'a'}, {1, 0, 'b'}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellsOf(c.frame, c.position, 0), c.cells) << c.what;
}

// A wide character that does not fit is replaced, not moved to the next row. The cut-off sequence
// e2 94 counts as one bad character, not two. Its literal is split before "bcd" because those
// letters would otherwise be read as more hex digits of the escape.
TEST(Frame, Utf8TextIsLaidOutInCells) {
    const struct {
        const char* what;
        Frame frame;
        std::vector<Cell> cells;
    } cases[] = {
        {"one cell each, whatever the bytes",
         Frame(3, 2, "é─█┌┘ü"),
         {{0, 0, U'é'}, {1, 0, U'─'}, {2, 0, U'█'}, {0, 1, U'┌'}, {1, 1, U'┘'}, {2, 1, U'ü'}}},
        {"a wide character takes two cells",
         Frame(3, 2, "漢ab漢"),
         {{0, 0, U'漢'}, {2, 0, U'a'}, {0, 1, U'b'}, {1, 1, U'漢'}}},
        {"a wide character with one cell left shows U+FFFD there",
         Frame(3, 2, "ab漢cde"),
         {{0, 0, U'a'},
          {1, 0, U'b'},
          {2, 0, REPLACEMENT_CHARACTER},
          {0, 1, U'c'},
          {1, 1, U'd'},
          {2, 1, U'e'}}},
        {"a combining mark takes no cell",
         Frame(3, 2, "e\xcc\x81xyzuv"),
         {{0, 0, U'e'}, {1, 0, U'x'}, {2, 0, U'y'}, {0, 1, U'z'}, {1, 1, U'u'}, {2, 1, U'v'}}},
        {"bytes that are not UTF-8 are U+FFFD, one cell each",
         Frame(3, 2,
               "a\xff\xe2\x94"
               "bcd"),
         {{0, 0, U'a'},
          {1, 0, REPLACEMENT_CHARACTER},
          {2, 0, REPLACEMENT_CHARACTER},
          {0, 1, U'b'},
          {1, 1, U'c'},
          {2, 1, U'd'}}},
    };
    // For a 3 x 2 frame this centre puts the top left cell at (0, 0): 1 - 1.5 + 0.5 and 0.5 - 1 +
    // 0.5.
    for (const auto& c : cases)
        EXPECT_EQ(cellsOf(c.frame, Vector(1, 0.5f), 0), c.cells) << c.what;
}

TEST(Frame, RowsAreTheTextOfTheirCells) {
    const Frame frame(3, 2, "漢ae\xcc\x81xy");
    EXPECT_EQ(frame.getRow(0), "漢a");
    EXPECT_EQ(frame.getRow(1), "e\xcc\x81xy"); // the mark stays with its letter
    // A row below the frame gives empty text.
    EXPECT_EQ(frame.getRow(2), "");
    // A wide character with one cell left ends its row.
    const Frame straddled(3, 2, "ab漢cd");
    // The row's text keeps the character itself, where visitCells shows U+FFFD in the one cell
    // left.
    EXPECT_EQ(straddled.getRow(0), "ab漢");
    EXPECT_EQ(straddled.getRow(1), "cd");
    EXPECT_EQ(Frame().getRow(0), "");
}

// The dot takes two bytes in UTF-8, so it can only match once decoded. A skipped cell still takes
// up its column: b stays at x 2.
TEST(Frame, TransparencyIsACodePoint) {
    const Frame frame(3, 1, "a·b");
    EXPECT_EQ(cellsOf(frame, Vector(1, 0), U'·'), (std::vector<Cell>{{0, 0, U'a'}, {2, 0, U'b'}}));
}

TEST(Frame, TransparencySkipsOnlyThatCharacter) {
    const Frame frame(3, 1, "a b");
    EXPECT_EQ(cellsOf(frame, Vector(1, 0), ' '), (std::vector<Cell>{{0, 0, 'a'}, {2, 0, 'b'}}));
    EXPECT_EQ(cellsOf(frame, Vector(1, 0), 0),
              (std::vector<Cell>{{0, 0, 'a'}, {1, 0, ' '}, {2, 0, 'b'}}));
}

TEST(Frame, StopsAtTheFirstRefusedCell) {
    const Frame frame(3, 1, "abc");
    int visited = 0;
    // Refusing the second of three cells must end the visit there and hand the -1 back to the
    // caller.
    const int result = frame.visitCells(Vector(), 0, [&visited](Vector, char32_t) {
        visited++;
        return visited == 2 ? -1 : 0;
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(visited, 2);
}

TEST(Sprite, AddFrameFillsTheSlotsThenRefuses) {
    Sprite sprite(2);
    EXPECT_EQ(sprite.addFrame(Frame(1, 1, "a")), 0);
    EXPECT_EQ(sprite.addFrame(Frame(1, 1, "b")), 0);
    // A refused frame changes neither the count nor the frames already stored.
    EXPECT_EQ(sprite.addFrame(Frame(1, 1, "c")), -1);
    EXPECT_EQ(sprite.getFrameCount(), 2);
    EXPECT_EQ(sprite.getFrame(1).getString(), "b");

    EXPECT_EQ(Sprite(0).addFrame(Frame(1, 1, "a")), -1);
}

TEST(Sprite, UnusableSlotCountIsLoggedAndTakesNoFrame) {
    for (int max_frames : {-1, MAX_SPRITE_FRAMES + 1, INT_MAX}) {
        // The capture must exist before the sprite, since the constructor itself writes the
        // message.
        test::LogCapture log;
        Sprite sprite(max_frames);
        EXPECT_TRUE(log.contains("Sprite::Sprite(): Error! Unable to allocate " +
                                 std::to_string(max_frames) + " frames."))
            << max_frames;
        EXPECT_EQ(sprite.addFrame(Frame(1, 1, "a")), -1) << max_frames;
    }

    test::LogCapture log;
    Sprite largest(MAX_SPRITE_FRAMES);
    EXPECT_EQ(largest.addFrame(Frame(1, 1, "a")), 0);
    EXPECT_TRUE(log.messages().empty());
}

TEST(Sprite, GetFrameOutOfRangeGivesTheEmptyFrame) {
    Sprite sprite(3);
    sprite.addFrame(Frame(1, 1, "a"));
    // Of three slots only slot 0 is filled: 1 and 2 are unfilled, -1 and 3 lie outside the slots,
    // and all four give the same answer.
    for (int frame_number : {-1, 1, 2, 3}) {
        const Frame frame = sprite.getFrame(frame_number);
        EXPECT_EQ(frame.getWidth(), 0) << frame_number;
        EXPECT_EQ(frame.getHeight(), 0) << frame_number;
        EXPECT_EQ(frame.getString(), "") << frame_number;
    }
}

// A headless display refuses every character, so a draw that returns 0 drew
// nothing and one that returns -1 tried to draw a character.
class AnimationDraw : public ::testing::Test {
  protected:
    // The configuration comes before the display, which is to start headless. The label is set
    // before setSprite, which names the animation after it.
    void SetUp() override {
        Config::getInstance().loadConfig("headless:true,frame_time:0,");
        DisplayManager::getInstance().startUp();
        for (const char* picture : {"a", "b", "c"})
            sprite.addFrame(Frame(1, 1, picture));
        sprite.setLabel("ship");
        animation.setSprite(&sprite);
    }

    void TearDown() override {
        DisplayManager::getInstance().shutDown();
        Config::getInstance().reset();
    }

    // The frame shown in each of the steps (the index before each draw).
    std::vector<int> framesShown(int steps) {
        std::vector<int> shown;
        for (int i = 0; i < steps; i++) {
            shown.push_back(animation.getIndex());
            animation.draw(Vector(5, 5));
        }
        return shown;
    }

    // Declared before the animation, which points to it, so that it is destroyed after it.
    Sprite sprite{3};
    Animation animation;
};

// A slowdown of 3 shows each frame for three draws, and the tenth draw is back at frame 0. Zero
// and negative slowdowns behave like 1.
TEST_F(AnimationDraw, ShowsEachFrameForSlowdownStepsAndCycles) {
    const struct {
        int slowdown;
        std::vector<int> shown;
    } cases[] = {
        {3, {0, 0, 0, 1, 1, 1, 2, 2, 2, 0}},
        {1, {0, 1, 2, 0}},
        {0, {0, 1, 2, 0}},
        {-2, {0, 1, 2, 0}},
    };
    for (const auto& c : cases) {
        sprite.setSlowdown(c.slowdown);
        // The previous case can stop mid-cycle: four draws at slowdown 1 end on frame 1.
        animation.setIndex(0);
        animation.setSlowdownCount(0);
        EXPECT_EQ(framesShown(static_cast<int>(c.shown.size())), c.shown)
            << "slowdown " << c.slowdown;
    }
}

TEST_F(AnimationDraw, FrozenStaysOnItsFrame) {
    animation.setIndex(1);
    animation.setSlowdownCount(Animation::FROZEN);
    EXPECT_EQ(framesShown(5), std::vector<int>(5, 1));
    EXPECT_EQ(animation.getSlowdownCount(), Animation::FROZEN);
}

// Index 7 has no frame among the three, so there is no character to refuse and draw returns 0. The
// index then becomes 0, not 8.
TEST_F(AnimationDraw, IndexPastTheLastFrameDrawsNothingThenWraps) {
    animation.setIndex(7);
    EXPECT_EQ(animation.draw(Vector(5, 5)), 0);
    EXPECT_EQ(animation.getIndex(), 0);

    // The display refuses frame 0; the animation moves on all the same.
    EXPECT_EQ(animation.draw(Vector(5, 5)), -1);
    EXPECT_EQ(animation.getIndex(), 1);
}

// Adding one to this count would overflow an int. The draw must instead end the frame: the count
// restarts at 0 and the index moves from 0 to 1.
TEST_F(AnimationDraw, CountRestoredAtIntMaxEndsTheFrame) {
    animation.setSlowdownCount(INT_MAX);
    animation.draw(Vector(5, 5));
    EXPECT_EQ(animation.getSlowdownCount(), 0);
    EXPECT_EQ(animation.getIndex(), 1);
}

TEST_F(AnimationDraw, WithoutSpriteDoesNothing) {
    Animation bare;
    // Cleared first, so that the last check sees only what draw does.
    bare.clearModified();
    EXPECT_EQ(bare.draw(Vector(5, 5)), 0);
    EXPECT_EQ(bare.getIndex(), 0);
    EXPECT_EQ(bare.getSlowdownCount(), 0);
    EXPECT_FALSE(bare.isModified());
}

TEST_F(AnimationDraw, SetSpriteAgainRestartsAndMarksModified) {
    animation.setIndex(2);
    animation.setSlowdownCount(1);
    animation.setName("old");
    // The setters above mark the animation modified; clearing that leaves setSprite as the only
    // cause of the mark checked below.
    animation.clearModified();

    animation.setSprite(&sprite);

    EXPECT_EQ(animation.getIndex(), 0);
    // Unlike the index and the name, the slowdown count survives setSprite.
    EXPECT_EQ(animation.getSlowdownCount(), 1);
    EXPECT_EQ(animation.getName(), "ship");
    EXPECT_TRUE(animation.isModified());
}

TEST(Animation, GetBoxCentresTheSpriteOrOneCell) {
    Animation animation;
    EXPECT_EQ(animation.getBox(), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));

    Sprite sprite(1);
    sprite.setWidth(5);
    sprite.setHeight(3);
    animation.setSprite(&sprite);
    EXPECT_EQ(animation.getBox(), Box(Vector(-2.5f, -1.5f), 5, 3));
}

TEST(Animation, SettersMarkModifiedOnlyOnChange) {
    const struct {
        const char* setter;
        void (*set)(Animation&, int);
    } cases[] = {
        {"setName", [](Animation& a, int v) { a.setName(std::to_string(v)); }},
        {"setIndex", [](Animation& a, int v) { a.setIndex(v); }},
        {"setSlowdownCount", [](Animation& a, int v) { a.setSlowdownCount(v); }},
    };
    for (const auto& c : cases) {
        Animation animation;
        // Starting from a known 1 makes the next call a repeat, which must leave the mark clear,
        // and the 2 after it a real change.
        c.set(animation, 1);
        animation.clearModified();
        c.set(animation, 1);
        EXPECT_FALSE(animation.isModified()) << c.setter;
        c.set(animation, 2);
        EXPECT_TRUE(animation.isModified()) << c.setter;
    }
}

} // namespace
} // namespace zv
