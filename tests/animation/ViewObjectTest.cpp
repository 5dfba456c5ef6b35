// View objects: named locations on an 80 x 24 view, the border, the text
// and its frame (recorded through a pen that stands in for the display),
// view events, and the world drawing them wherever the view is.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/ViewObject.h"
#include "engine/core/EventStep.h"
#include "engine/core/EventView.h"
#include "engine/display/DisplayManager.h"
#include "engine/text/Config.h"
#include "engine/text/cellWidth.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// The expected coordinates in this file are worked out from this size, with the corner at the
// origin so that view and world positions agree until a test moves the view.
const Box VIEW(Vector(0, 0), 80, 24);

// A view object whose flags a test can lower, to see which ones an action
// raises.
class Probe : public ViewObject {
  public:
    // Lowers both sets of flags, the view object's own and those of Object. isModified() without
    // an argument answers for the two together, so leaving either set raised would spoil the
    // checks that nothing changed.
    void clearModified() {
        for (int i = 0; i < VIEW_ATTRIBUTE_COUNT; i++)
            setModified(static_cast<ViewObjectAttribute>(i), false);
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
            setModified(static_cast<ObjectAttribute>(i), false);
    }
};

class ViewObjectTest : public ::testing::Test {
  protected:
    // The view is set before a test makes its objects because the constructor already places them
    // at a named location.
    void SetUp() override {
        ASSERT_EQ(world.startUp(), 0);
        world.setView(VIEW);
    }
    void TearDown() override { world.shutDown(); }

    test::LogCapture log{10};
    WorldManager& world = WorldManager::getInstance();
};

TEST_F(ViewObjectTest, Constructor_SpectralOnTopAtTopCentreWithEverythingModified) {
    const ViewObject* p_view = new ViewObject;
    EXPECT_EQ(p_view->getType(), "ViewObject");
    EXPECT_EQ(p_view->getSolidness(), SPECTRAL);
    EXPECT_EQ(p_view->getAltitude(), MAX_ALTITUDE);
    EXPECT_EQ(p_view->getLocation(), TOP_CENTER);
    // Half of 80 columns, and row 1 instead of row 0 because the border is on by default and needs
    // the row above the text.
    EXPECT_EQ(p_view->getPosition(), Vector(40, 1));
    EXPECT_EQ(p_view->getViewString(), "");
    EXPECT_EQ(p_view->getValue(), 0);
    EXPECT_TRUE(p_view->getBorder());
    EXPECT_TRUE(p_view->getDrawValue());
    EXPECT_EQ(p_view->getColor(), WHITE);
    // A new object has everything to write, so all its view flags start raised.
    for (int i = 0; i < VIEW_ATTRIBUTE_COUNT; i++)
        EXPECT_TRUE(p_view->isModified(static_cast<ViewObjectAttribute>(i))) << i;
}

TEST_F(ViewObjectTest, SetLocation_PlacesOnTheNamedSpotsWithAndWithoutBorder) {
    // The columns are the middles of the view's thirds: 80 / 6 is about 13.33 and 400 / 6 about
    // 66.67, with 40 between them.
    const float left = 80.0f / 6;
    const float right = 400.0f / 6;
    // The border shifts a row by one, but not the same way everywhere. Without it, the top goes
    // from 1 to 0 and the centre from 12 to 11, while the bottom goes down from 22 to the last
    // row, 23.
    const struct {
        ViewObjectLocation location;
        Vector with_border;
        Vector without_border;
    } cases[] = {
        {TOP_LEFT, Vector(left, 1), Vector(left, 0)},
        {TOP_CENTER, Vector(40, 1), Vector(40, 0)},
        {TOP_RIGHT, Vector(right, 1), Vector(right, 0)},
        {CENTER_LEFT, Vector(left, 12), Vector(left, 11)},
        {CENTER_CENTER, Vector(40, 12), Vector(40, 11)},
        {CENTER_RIGHT, Vector(right, 12), Vector(right, 11)},
        {BOTTOM_LEFT, Vector(left, 22), Vector(left, 23)},
        {BOTTOM_CENTER, Vector(40, 22), Vector(40, 23)},
        {BOTTOM_RIGHT, Vector(right, 22), Vector(right, 23)},
    };
    ViewObject* p_view = new ViewObject;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // One object runs through all rows and the previous row left its border off, so it is put
        // back before the location is set.
        p_view->setBorder(true);
        EXPECT_EQ(p_view->setLocation(c.location), 0);
        EXPECT_EQ(p_view->getLocation(), c.location);
        // The outer columns have no exact float value, so x is compared with a small tolerance.
        EXPECT_FLOAT_EQ(p_view->getPosition().getX(), c.with_border.getX());
        EXPECT_FLOAT_EQ(p_view->getPosition().getY(), c.with_border.getY());

        // The location is not set again here: setBorder() has to move the object itself and still
        // keep the location's name.
        p_view->setBorder(false);
        EXPECT_EQ(p_view->getLocation(), c.location);
        EXPECT_FLOAT_EQ(p_view->getPosition().getX(), c.without_border.getX());
        EXPECT_FLOAT_EQ(p_view->getPosition().getY(), c.without_border.getY());
    }
}

TEST_F(ViewObjectTest, SetBorder_MovesANamedLocationButNotAnExplicitPosition) {
    Probe* p_named = new Probe;
    p_named->setLocation(BOTTOM_CENTER);
    p_named->clearModified();
    p_named->setBorder(false);
    // At the bottom the missing border frees the row below, so the text goes down from 22 to 23.
    EXPECT_EQ(p_named->getPosition(), Vector(40, 23));
    EXPECT_EQ(p_named->getLocation(), BOTTOM_CENTER);
    EXPECT_TRUE(p_named->isModified(ViewObjectAttribute::BORDER));

    Probe* p_placed = new Probe;
    // Choosing a position by hand turns the location into UNDEFINED_LOCATION, and from then on the
    // border has no named spot to adjust.
    p_placed->setPosition(Vector(5, 7));
    p_placed->clearModified();
    p_placed->setBorder(false);
    EXPECT_EQ(p_placed->getPosition(), Vector(5, 7));
    EXPECT_EQ(p_placed->getLocation(), UNDEFINED_LOCATION);
    EXPECT_FALSE(p_placed->isModified(ViewObjectAttribute::LOCATION));

    // The same value again changes nothing, flag included.
    p_placed->clearModified();
    p_placed->setBorder(false);
    EXPECT_FALSE(p_placed->isModified());
}

TEST_F(ViewObjectTest, SetPosition_ElsewhereForgetsTheLocation) {
    Probe* p_view = new Probe;
    p_view->clearModified();
    // This is where the object already stands, so the call changes nothing: the name is kept and
    // no flag goes up.
    p_view->setPosition(Vector(40, 1));
    EXPECT_EQ(p_view->getLocation(), TOP_CENTER);
    EXPECT_FALSE(p_view->isModified());

    // One row away from the named spot is enough to lose the name. Both flags must rise, as the
    // position belongs to Object's groups and the location to the view's.
    p_view->setPosition(Vector(40, 2));
    EXPECT_EQ(p_view->getLocation(), UNDEFINED_LOCATION);
    EXPECT_EQ(p_view->getPosition(), Vector(40, 2));
    EXPECT_TRUE(p_view->isModified(ViewObjectAttribute::LOCATION));
    EXPECT_TRUE(p_view->isModified(ObjectAttribute::POSITION));
}

TEST_F(ViewObjectTest, SetLocation_OutOfRangeWarnsAndChangesNothing) {
    Probe* p_view = new Probe;
    // Starts from a location that is not the default, so a refusal that fell back to TOP_CENTER
    // would be noticed.
    p_view->setLocation(CENTER_LEFT);
    const Vector before = p_view->getPosition();
    p_view->clearModified();
    // The values just outside the range at each end. -1 is also how a position set by hand is
    // written as text, yet as an argument it is refused like 9.
    for (int bad : {9, -1}) {
        EXPECT_EQ(p_view->setLocation(static_cast<ViewObjectLocation>(bad)), -1);
        EXPECT_TRUE(log.contains("ViewObject::setLocation(): Warning! Location out of range (" +
                                 std::to_string(bad) + "). Ignored."))
            << bad;
    }
    EXPECT_EQ(p_view->getLocation(), CENTER_LEFT);
    EXPECT_EQ(p_view->getPosition(), before);
    EXPECT_FALSE(p_view->isModified());
}

TEST_F(ViewObjectTest, Setters_RaiseTheirFlagOnlyOnChange) {
    Probe* p_view = new Probe;
    p_view->setViewString("Score");
    p_view->setValue(3);
    p_view->setColor(RED);
    p_view->setDrawValue(false);
    // The values stay and only the flags drop, so the calls below repeat exactly what the object
    // already holds.
    p_view->clearModified();

    p_view->setViewString("Score");
    p_view->setValue(3);
    p_view->setColor(RED);
    p_view->setDrawValue(false);
    EXPECT_FALSE(p_view->isModified());

    p_view->setViewString("Lives");
    p_view->setValue(4);
    p_view->setColor(BLUE);
    p_view->setDrawValue(true);
    for (auto attribute : {ViewObjectAttribute::VIEW_STRING, ViewObjectAttribute::VALUE,
                           ViewObjectAttribute::COLOR, ViewObjectAttribute::DRAW_VALUE})
        EXPECT_TRUE(p_view->isModified(attribute)) << static_cast<int>(attribute);
    // The four setters must leave the other two flags alone; a setter that raised more than its
    // own would make deltas larger than the change.
    EXPECT_FALSE(p_view->isModified(ViewObjectAttribute::BORDER));
    EXPECT_FALSE(p_view->isModified(ViewObjectAttribute::LOCATION));
}

TEST_F(ViewObjectTest, IsModified_TracesTheViewFlagsInOrderUpToTheFirstRaised) {
    Probe* p_view = new Probe;
    p_view->clearModified();
    EXPECT_FALSE(p_view->isModified());
    // With no flag raised the search runs through all the view flags and traces each one.
    for (int i = 0; i < VIEW_ATTRIBUTE_COUNT; i++)
        EXPECT_TRUE(log.contains("ViewObject::isModified(): " + std::to_string(i) + " is false"));

    log.clear();
    p_view->setValue(1);
    EXPECT_TRUE(p_view->isModified());
    EXPECT_TRUE(log.contains("ViewObject::isModified(): 0 is false"));
    EXPECT_TRUE(log.contains("ViewObject::isModified(): 1 is true"));
    // The search stops at flag 1, raised by setValue(), so flag 2 must not be traced.
    EXPECT_FALSE(log.mentions("ViewObject::isModified(): 2 is"));

    // An Object flag counts too.
    p_view->clearModified();
    // Velocity is an attribute of Object, so this raises no view flag and still has to count.
    p_view->setVelocity(Vector(1, 0));
    EXPECT_TRUE(p_view->isModified());
}

TEST_F(ViewObjectTest, GetDisplayText_LabelValueAndBorderBlanks) {
    // The border adds one blank at each end, and the value follows the label after one blank. The
    // two settings are independent, so all four combinations are tried.
    const struct {
        bool border;
        bool draw_value;
        std::string text;
    } cases[] = {
        {true, true, " Score 42 "},
        {true, false, " Score "},
        {false, true, "Score 42"},
        {false, false, "Score"},
    };
    ViewObject* p_view = new ViewObject;
    p_view->setViewString("Score");
    p_view->setValue(42);
    for (const auto& c : cases) {
        p_view->setBorder(c.border);
        p_view->setDrawValue(c.draw_value);
        EXPECT_EQ(p_view->getDisplayText(), c.text);
    }
    p_view->setDrawValue(true);
    p_view->setValue(-7);
    // The last row left the border off, so there are no blanks at the ends.
    EXPECT_EQ(p_view->getDisplayText(), "Score -7");
}

// One call draw() made: a string (always centre-justified) or a character.
struct Stroke {
    // Tells the two kinds of call apart, since a one-character string and a character would
    // otherwise look the same in the record.
    bool is_string;
    std::string text;
    float x;
    float y;
    Color color;

    // Exact comparison of the coordinates is enough, as the tests that record strokes draw at
    // whole cells.
    bool operator==(const Stroke& o) const {
        return is_string == o.is_string && text == o.text && x == o.x && y == o.y &&
               color == o.color;
    }
};

// Lets GoogleTest show a failed comparison of strokes in readable form.
std::ostream& operator<<(std::ostream& out, const Stroke& s) {
    return out << (s.is_string ? "string '" : "char '") << s.text << "' at (" << s.x << ", " << s.y
               << ") colour " << s.color;
}

// Stands in for the display manager: records every call and answers as told.
struct RecordingPen {
    int drawString(Vector at, std::string text, Justification just, Color color) const {
        // The justification is checked on the spot and left out of the record, because it is the
        // same for each string a view object draws.
        EXPECT_EQ(just, CENTER_JUSTIFIED);
        strokes.push_back({true, text, at.getX(), at.getY(), color});
        return answer;
    }
    int drawCh(Vector at, char ch, Color color) const {
        // The character is kept as a string of length one, so both kinds of call fit the same
        // record.
        strokes.push_back({false, std::string(1, ch), at.getX(), at.getY(), color});
        return answer;
    }

    int answer = 0;
    // Mutable because the drawing calls are const, which lets a test hand over a const pen.
    mutable std::vector<Stroke> strokes;
};

TEST_F(ViewObjectTest, DrawWith_FramesTheTextOneCellBeyondEachEnd) {
    // The view has moved: the text is drawn at the view position's world cell.
    world.setView(Box(Vector(10, 5), 80, 24));
    // With the view's corner at (10, 5), position (30, 8) lands on world cell (40, 13). The text
    // starts half its cells, rounded down, left of 40, and a bar stands just outside each end. Ten
    // cells fill 35 to 44, giving bars at 34 and 45; nine fill 36 to 44, giving 35 and 45. " 漢字 7
    // " takes eight cells, 36 to 43, as each of its two characters is two cells wide, giving 35
    // and 44.
    const struct {
        const char* label;
        int value;
        std::string text;
        float bar_left;
        float bar_right;
    } cases[] = {
        // Ten cells drawn from x - 5 to x + 4.
        {"Score", 42, " Score 42 ", 34, 45},
        // Nine cells drawn from x - 4 to x + 4.
        {"Lives", 3, " Lives 3 ", 35, 45},
        // UTF-8 counts in cells: eleven of them, in twelve bytes.
        {"Zürich", 42, " Zürich 42 ", 34, 46},
        {"漢字", 7, " 漢字 7 ", 35, 44},
    };
    for (const auto& c : cases) {
        ViewObject* p_view = new ViewObject;
        p_view->setViewString(c.label);
        p_view->setValue(c.value);
        p_view->setColor(YELLOW);
        p_view->setPosition(Vector(30, 8));
        const RecordingPen pen;
        EXPECT_EQ(p_view->drawWith(pen), 0);
        // The rule is as long as the text is wide on screen. Counting bytes would give " Zürich 42
        // " twelve dashes for its eleven cells.
        const std::string rule(static_cast<std::size_t>(cellsOf(c.text)), '-');
        // The order is part of what is checked: the text first, then the rule above and the one
        // below, then the left and the right bar.
        EXPECT_EQ(pen.strokes, (std::vector<Stroke>{
                                   {true, c.text, 40, 13, YELLOW},
                                   {true, rule, 40, 12, YELLOW},
                                   {true, rule, 40, 14, YELLOW},
                                   {false, "|", c.bar_left, 13, YELLOW},
                                   {false, "|", c.bar_right, 13, YELLOW},
                               }));
    }
}

TEST_F(ViewObjectTest, DrawWith_NoBorderNoValueIsOneCallAndFailuresAddUp) {
    ViewObject* p_view = new ViewObject;
    p_view->setViewString("Paused");
    p_view->setBorder(false);
    p_view->setDrawValue(false);
    RecordingPen pen;
    pen.answer = -1;
    EXPECT_EQ(p_view->drawWith(pen), -1);
    // Row 0, not 1: taking the border off moved the object up from its default spot.
    EXPECT_EQ(pen.strokes, (std::vector<Stroke>{{true, "Paused", 40, 0, WHITE}}));

    p_view->setBorder(true);
    pen.strokes.clear();
    // Text, two rules and two bars make five calls at -1 each. A failure does not cut the drawing
    // short, as the count of strokes confirms.
    EXPECT_EQ(p_view->drawWith(pen), -5);
    EXPECT_EQ(pen.strokes.size(), 5u);
}

TEST_F(ViewObjectTest, Draw_GoesThroughTheDisplayManager) {
    // Headless, every call of the display answers -1: the sum counts them.
    Config::getInstance().loadConfig("headless:true,");
    DisplayManager& display = DisplayManager::getInstance();
    ASSERT_EQ(display.startUp(), 0);
    ViewObject* p_view = new ViewObject;
    p_view->setViewString("Score");
    // The five calls of a framed view object each add -1; without the border only the text's call
    // is left.
    EXPECT_EQ(p_view->draw(), -5);
    p_view->setBorder(false);
    EXPECT_EQ(p_view->draw(), -1);
    display.shutDown();
    // The configuration is shared by the whole test program, so headless mode must not leak into
    // later tests.
    Config::getInstance().reset();
}

TEST_F(ViewObjectTest, EventHandler_ViewEventsChangeTheValueOfTheirTagOnly) {
    // Each row sends one event to an object labelled "Score" with value 5. With delta the event's
    // number is added, 5 + 10 = 15; without it the number replaces the value. A matching tag
    // counts as handled even if the value stays the same, but the flag rises only on a real
    // change.
    const struct {
        const char* what;
        EventView event;
        int handled;
        int value;
        bool value_flag;
    } cases[] = {
        {"delta adds", EventView("Score", 10, true), 1, 15, true},
        {"no delta replaces", EventView("Score", 10, false), 1, 10, true},
        {"tags are case-sensitive", EventView("score", 10, true), 0, 5, false},
        {"delta 0 changes nothing", EventView("Score", 0, true), 1, 5, false},
        {"same value changes nothing", EventView("Score", 5, false), 1, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe* p_view = new Probe;
        p_view->setViewString("Score");
        p_view->setValue(5);
        // The setup above raised the flags itself, so they are lowered before the event is sent.
        p_view->clearModified();
        EXPECT_EQ(p_view->eventHandler(&c.event), c.handled);
        EXPECT_EQ(p_view->getValue(), c.value);
        EXPECT_EQ(p_view->isModified(ViewObjectAttribute::VALUE), c.value_flag);
        world.markForDelete(p_view);
        // Carries out the deletion, so that the next row starts without this object.
        world.update();
    }
}

TEST_F(ViewObjectTest, EventHandler_OtherEventsGoToObjectsHandler) {
    ViewObject* p_view = new ViewObject;
    const EventStep step(1);
    // A step event is of no interest to a view object, and 0 says it was not handled.
    EXPECT_EQ(p_view->eventHandler(&step), 0);
    // Only a real EventView is read as one.
    Event impostor;
    // The type name matches but the object is a plain Event without tag, value or delta. Going by
    // the name alone would read members that are not there.
    impostor.setType(VIEW_EVENT);
    EXPECT_EQ(p_view->eventHandler(&impostor), 0);
}

TEST_F(ViewObjectTest, OnEvent_TheWorldPassesViewEventsToEveryViewObject) {
    ViewObject* p_score = new ViewObject;
    p_score->setViewString("Score");
    ViewObject* p_lives = new ViewObject;
    p_lives->setViewString("Lives");
    const EventView points("Score", 25, true);
    // Both objects count although only one has the matching label: the number says how many were
    // given the event, not how many acted on it.
    EXPECT_EQ(world.onEvent(&points), 2);
    EXPECT_EQ(p_score->getValue(), 25);
    EXPECT_EQ(p_lives->getValue(), 0);
}

// Counts its draws instead of drawing.
template <typename Base> class DrawCounter : public Base {
  public:
    // Stands in for the real draw, so that only the world's decision to draw is tested and no
    // display is needed. The base is a parameter so that view objects and plain objects are
    // counted the same way.
    int draw() override {
        draws++;
        return 0;
    }
    int draws = 0;
};

TEST_F(ViewObjectTest, WorldDraw_DrawsViewObjectsWhereverTheViewIs) {
    auto* p_view = new DrawCounter<ViewObject>;
    auto* p_thing = new DrawCounter<Object>;
    // Both objects share one position, so any difference in how they are drawn comes from their
    // kind alone.
    p_thing->setPosition(p_view->getPosition());
    world.draw();
    EXPECT_EQ(p_view->draws, 1);
    EXPECT_EQ(p_thing->draws, 1);

    // The view moves away: the world object at (40, 1) drops out of it, the
    // view object stays on screen.
    world.setView(Box(Vector(100, 50), 80, 24));
    world.draw();
    EXPECT_EQ(p_view->draws, 2);
    // The new view covers columns 100 to 179 and rows 50 to 73, far from (40, 1), so the plain
    // object gets no second draw.
    EXPECT_EQ(p_thing->draws, 1);

    // Invisible is invisible, view object or not.
    p_view->setVisible(false);
    world.draw();
    // Being exempt from the view test does not exempt a view object from the visibility test, so
    // the count stays at 2.
    EXPECT_EQ(p_view->draws, 2);
}

} // namespace
} // namespace zv
