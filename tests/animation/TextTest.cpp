// Texts: where their lines are drawn (through a pen that stands in for the
// display, and once on a real terminal), the box over them, the world
// drawing them in the world or on the view, and their attribute text.

#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Text.h"
#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"
#include "support/PseudoTerminal.h"
#include "support/TempFile.h"

namespace zv {
namespace {

// One recorded call of drawString(): the string, the cell it was aimed at, and how it was to be
// justified and coloured. Tests compare whole vectors of these, so a missing, extra or reordered
// call fails as surely as a wrong coordinate.
struct Line {
    std::string text;
    float x, y;
    Justification justification;
    Color color;

    // Coordinates are compared exactly, which works because the texts are placed on whole cells
    // and the rows step by whole numbers.
    bool operator==(const Line& o) const {
        return text == o.text && x == o.x && y == o.y && justification == o.justification &&
               color == o.color;
    }
};

// GoogleTest prints a mismatch through this operator; without it a failed comparison would show
// only raw bytes.
std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "'" << l.text << "' at (" << l.x << ", " << l.y << ") justified "
               << l.justification << " colour " << l.color;
}

// Stands in for the display manager: records every string and answers as told.
struct RecordingPen {
    // The method is const, so drawWith() may take its pen by const reference; that is why the list
    // of lines has to be mutable.
    int drawString(Vector at, std::string text, Justification just, Color color) const {
        lines.push_back({text, at.getX(), at.getY(), just, color});
        return answer;
    }
    // Every call returns this value. Setting it to -1 plays a display that fails each string.
    int answer = 0;
    mutable std::vector<Line> lines;
};

// Gives each test a started world of 200 by 100 with an 80 by 24 view at its origin. The tests
// make their texts with a bare new and hold no ownership: a text is drawn by the world without
// being added by hand, and is handed back through markForDelete() or left to the shutdown.
class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running against a world that did not
        // start.
        ASSERT_EQ(world.startUp(), 0);
        world.setBoundary(Box(Vector(0, 0), 200, 100));
        world.setView(Box(Vector(0, 0), 80, 24));
    }
    void TearDown() override { world.shutDown(); }

    // The world is one shared instance, so the start and shutdown around each test are what keep
    // one test's texts and view from reaching the next.
    WorldManager& world = WorldManager::getInstance();
};

TEST_F(TextTest, NewText_IsSpectralOnTopWhiteAndLeftJustifiedInTheWorld) {
    const Text* p_text = new Text("Hello", Vector(3, 4));
    EXPECT_EQ(p_text->getType(), "Text");
    EXPECT_EQ(p_text->getText(), "Hello");
    EXPECT_EQ(p_text->getPosition(), Vector(3, 4));
    EXPECT_EQ(p_text->getSolidness(), SPECTRAL);
    EXPECT_EQ(p_text->getAltitude(), MAX_ALTITUDE);
    EXPECT_EQ(p_text->getColor(), WHITE);
    EXPECT_EQ(p_text->getJustification(), LEFT_JUSTIFIED);
    EXPECT_FALSE(p_text->isOnView());
    // A text counts as changed from the moment it is made, so its first delta carries the string.
    EXPECT_TRUE(p_text->isModified(TextAttribute::TEXT));
}

// A newline separates lines, so "GAME\nOVER\n" yields three: the trailing newline opens an empty
// third line, which is still drawn, at row 7. An empty text is the exception and makes no call at
// all.
TEST_F(TextTest, LinesAreDrawnOneRowApartWithTheirJustification) {
    struct Case {
        const char* what;
        std::string text;
        Justification justification;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"one line", "Score 10", CENTER_JUSTIFIED, {{"Score 10", 10, 5, CENTER_JUSTIFIED, CYAN}}},
        {"three lines",
         "GAME\nOVER\n",
         RIGHT_JUSTIFIED,
         {{"GAME", 10, 5, RIGHT_JUSTIFIED, CYAN},
          {"OVER", 10, 6, RIGHT_JUSTIFIED, CYAN},
          {"", 10, 7, RIGHT_JUSTIFIED, CYAN}}},
        {"nothing", "", LEFT_JUSTIFIED, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* p_text = new Text(c.text, Vector(10, 5));
        p_text->setColor(CYAN);
        ASSERT_EQ(p_text->setJustification(c.justification), 0);
        RecordingPen pen;
        // The result is the sum of the pen's answers, so 0 here means that each call succeeded, or
        // that there was none.
        EXPECT_EQ(p_text->drawWith(pen), 0);
        EXPECT_EQ(pen.lines, c.lines);
        world.markForDelete(p_text);
    }
}

TEST_F(TextTest, OnTheViewTheLinesFollowTheView) {
    Text* p_text = new Text("Lives 3\nWave 2", Vector(1, 0));
    // The view is moved off the origin so that world and view coordinates differ; at (0, 0) both
    // ways of drawing would give the same cells.
    world.setView(Box(Vector(30, 20), 80, 24));
    RecordingPen pen;
    p_text->drawWith(pen);
    // Before setOnView() the position is a world position and the moved view does not matter.
    EXPECT_EQ(pen.lines[0], (Line{"Lives 3", 1, 0, LEFT_JUSTIFIED, WHITE})) << "in the world";

    p_text->setOnView();
    pen.lines.clear();
    pen.answer = -1;
    // Two lines at -1 each make -2, which also shows that a failed first line does not stop the
    // second from being drawn.
    EXPECT_EQ(p_text->drawWith(pen), -2) << "the display's failures add up";
    // The position (1, 0) is now an offset from the view's corner: 30 + 1 = 31 and 20 + 0 = 20,
    // with the second line one row below.
    EXPECT_EQ(pen.lines, (std::vector<Line>{{"Lives 3", 31, 20, LEFT_JUSTIFIED, WHITE},
                                            {"Wave 2", 31, 21, LEFT_JUSTIFIED, WHITE}}));
}

// The box covers every cell drawn, as a one-cell object's box covers its cell.
TEST_F(TextTest, BoxCoversTheCellsOfEveryLine) {
    struct Case {
        const char* text;
        Justification justification;
        Box box;
    };
    // A box starts half a cell before the leftmost cell and is 0.01 short of the number of cells
    // each way. For "ab\nlonger\n" the widest line has 6 cells, so centring starts it at -3 and
    // the box at -3.5 with width 5.99; its three lines, the empty last one included, give height
    // 2.99. Right-justified text ends before its position: "abc" fills -3 to -1. An empty text
    // keeps the box of a single cell.
    const Case cases[] = {
        {"x", LEFT_JUSTIFIED, Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f)},
        {"abc", LEFT_JUSTIFIED, Box(Vector(-0.5f, -0.5f), 2.99f, 0.99f)},
        {"abcde", CENTER_JUSTIFIED, Box(Vector(-2.5f, -0.5f), 4.99f, 0.99f)},
        {"abc", RIGHT_JUSTIFIED, Box(Vector(-3.5f, -0.5f), 2.99f, 0.99f)},
        {"ab\nlonger\n", CENTER_JUSTIFIED, Box(Vector(-3.5f, -0.5f), 5.99f, 2.99f)},
        {"", LEFT_JUSTIFIED, Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f)},
        // UTF-8 by the cells its characters take: five, in twelve bytes.
        {"╔═漢═", LEFT_JUSTIFIED, Box(Vector(-0.5f, -0.5f), 4.99f, 0.99f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text starts out longer than most rows' strings and is replaced afterwards, so the
        // box must be worked out anew by setText() and with the justification already set.
        Text* p_text = new Text("something else");
        p_text->setJustification(c.justification);
        p_text->setText(c.text);
        EXPECT_EQ(p_text->getBox(), c.box);
        world.markForDelete(p_text);
    }
}

TEST_F(TextTest, JustificationOutsideTheThreeIsRefused) {
    test::LogCapture log;
    Text* p_text = new Text("Hi");
    // 3 is the first value past the three valid ones. The call answers -1 and leaves the old
    // justification in place.
    EXPECT_EQ(p_text->setJustification(static_cast<Justification>(3)), -1);
    EXPECT_EQ(p_text->getJustification(), LEFT_JUSTIFIED);
    EXPECT_TRUE(log.contains("Text::setJustification(): Warning! Justification 3 not one of "
                             "LEFT_JUSTIFIED, CENTER_JUSTIFIED or RIGHT_JUSTIFIED. Ignored."))
        << log.text();
}

// Counts its draws instead of drawing.
class CountedText : public Text {
  public:
    using Text::Text;
    // Overrides the draw the world calls, so a test can tell whether the world chose to draw this
    // text without needing a display.
    int draw() override {
        draws++;
        return 0;
    }
    int draws = 0;
};

// World texts are drawn when their box meets the view, view texts regardless of where the view is.
// "a long label" has 12 cells and starts at x = 95, so it fills 95 to 106: outside the first view,
// and touching the second, which begins at 106, with its last cell only. A test on the position
// alone would miss it.
TEST_F(TextTest, WorldDraw_DrawsViewTextsWhereverTheViewIsAndWorldTextsInIt) {
    auto* p_on_view = new CountedText("Score", Vector(2, 1));
    p_on_view->setOnView();
    auto* p_in_world = new CountedText("Ship", Vector(2, 1));
    // Its last cell alone reaches into the view once the view has moved.
    auto* p_long = new CountedText("a long label", Vector(95, 1));
    world.draw();
    EXPECT_EQ(p_on_view->draws, 1);
    EXPECT_EQ(p_in_world->draws, 1);
    EXPECT_EQ(p_long->draws, 0);

    world.setView(Box(Vector(106, 0), 80, 24));
    world.draw();
    EXPECT_EQ(p_on_view->draws, 2);
    // The count stays at 1: the text at x = 2 is now left of the view, while the view text with
    // the very same position was drawn again.
    EXPECT_EQ(p_in_world->draws, 1);
    EXPECT_EQ(p_long->draws, 1);
}

TEST_F(TextTest, AttributeTextCarriesTheTextAndOnlyWhatChanged) {
    Text* p_text = new Text("Lives: 3, wave 2\nnext", Vector(4, 2));
    p_text->setColor(MAGENTA);
    p_text->setJustification(CENTER_JUSTIFIED);
    p_text->setOnView();
    // The string holds a colon, commas, blanks and a newline, some of which also delimit the items
    // of the attribute text, so the copy below gets it back only if they are escaped.
    const std::string all = p_text->serialize("ALL");

    Text* p_copy = new Text;
    EXPECT_EQ(p_copy->deserialize(all), 0);
    EXPECT_EQ(p_copy->getText(), "Lives: 3, wave 2\nnext");
    EXPECT_EQ(p_copy->getColor(), MAGENTA);
    EXPECT_EQ(p_copy->getJustification(), CENTER_JUSTIFIED);
    EXPECT_TRUE(p_copy->isOnView());
    EXPECT_EQ(p_copy->getPosition(), Vector(4, 2));
    // The box is compared too because it depends on both the string and the justification, and
    // must fit them once all items are read.
    EXPECT_EQ(p_copy->getBox(), p_text->getBox());

    // Written once, a change alone is written next; a look changes nothing.
    p_text->serialize();
    p_text->setText("Lives: 2");
    // describe() is called between the change and the delta on purpose: if it lowered the flags,
    // the delta that follows would lack the new string.
    const std::string look = p_text->describe();
    const std::string delta = p_text->serialize();
    // The colon and the blank come out as %3A and %20, and the bare comma closes the item.
    EXPECT_NE(delta.find("text:Lives%3A%202,"), std::string::npos) << delta;
    EXPECT_EQ(delta.find("text_color"), std::string::npos) << delta;
    EXPECT_EQ(delta.find("text_on_view"), std::string::npos) << delta;
    // Writing the delta lowered the flags, so a second one has nothing to write.
    EXPECT_EQ(p_text->serialize(), "");
    EXPECT_EQ(look, p_text->serialize("ALL"));
    // A group asked for by name is written even though its flag is down.
    EXPECT_EQ(p_text->serialize("COLOR,"), "text_color:Magenta,");
}

TEST_F(TextTest, BadAttributeTextIsRefusedAndChangesNothing) {
    test::LogCapture log;
    Text* p_text = new Text("Hi");
    // The second key merely begins with the name of the first and must not be taken for it. A
    // refused value does not make the read fail: the answer is still 0.
    EXPECT_EQ(p_text->deserialize("text_justification:9,text_justification_x:1,"), 0);
    EXPECT_EQ(p_text->getJustification(), LEFT_JUSTIFIED);
    EXPECT_TRUE(log.mentions("Justification 9 not one of")) << log.text();
    // This number does not fit a 32-bit int, so it must be refused and not wrapped round into some
    // valid justification.
    EXPECT_EQ(p_text->deserialize("text_justification:99999999999,"), 0);
    EXPECT_EQ(p_text->getJustification(), LEFT_JUSTIFIED);
    EXPECT_EQ(p_text->getText(), "Hi");
}

// ---- On a real terminal ----

const std::string* child_log = nullptr;

TEST(TextOnTerminal, WorldAndViewTextsLandOnTheirCells) {
    const test::TempFile log("");
    // The lambda below captures nothing, so it reaches the log's path through this namespace-level
    // pointer.
    child_log = &log.path();
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        // The environment is set before any manager starts, so the log path and the terminal type
        // are in place when they are looked up.
        setenv("ZORVANE_LOG", child_log->c_str(), 1);
        setenv("TERM", "xterm", 1);
        unsetenv("COLORTERM");
        LogManager::getInstance().startUp();
        Config::getInstance().setDisplay(Display::TERMINAL);
        Config::getInstance().loadConfig("frame_time:0,");
        DisplayManager& display = DisplayManager::getInstance();
        WorldManager& world = WorldManager::getInstance();
        // The child reports a failed start through its exit status, as an assertion made here
        // would not reach the parent. _exit() also skips the exit handlers inherited from the test
        // program.
        if (display.startUp() != 0 || world.startUp() != 0) _exit(2);
        world.setBoundary(Box(Vector(0, 0), 200, 100));
        world.setView(Box(Vector(100, 50), 80, 24));
        display.swapBuffers(); // the first frame clears
        // In the world, the view's corner is at (100, 50).
        (new Text("AB", Vector(110, 55)))->setColor(RED);
        // Right-justified at x = 79, "XY" takes columns 77 and 78 counted from 0, and the single
        // "Z" takes 78.
        Text* p_score = new Text("XY\nZ", Vector(79, 0));
        p_score->setOnView();
        p_score->setJustification(RIGHT_JUSTIFIED);
        world.draw();
        display.swapBuffers();
        world.shutDown();
        display.shutDown();
        _exit(0);
    });
    // The exit status has a meaning only if the child ended by exiting, so this is checked first;
    // the log is printed if the status is not 0.
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << log.read();
    // Rows and columns counted from 1: "AB" at cell (10, 5), "XY" ending
    // just before column 79 of row 0, "Z" under its "Y".
    EXPECT_NE(run.written.find("\x1b[6;11H\x1b[91mAB"), std::string::npos);
    // Column 77 from 0 is 78 from 1, and 97 is the code for bright white, as 91 above is for
    // bright red.
    EXPECT_NE(run.written.find("\x1b[1;78H\x1b[97mXY"), std::string::npos);
    // No colour code stands between the cursor move and the "Z", since the colour is still the one
    // set for "XY".
    EXPECT_NE(run.written.find("\x1b[2;79HZ"), std::string::npos);
}

} // namespace
} // namespace zv
