// View objects as "key:value," text: the six view groups after the object's
// eighteen, their selection and delta, what reading applies, and round trips
// into a fresh view object.

#include <string>

#include <gtest/gtest.h>

#include "engine/animation/ViewObject.h"
#include "engine/text/match.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// Expected positions follow from this size: 40 is the middle of 80 columns, and 22 is one row
// above the last row, 23, to leave room for a border.
const Box VIEW(Vector(0, 0), 80, 24);

// "Score" 42 at TOP_CENTER with every flag lowered.
ViewObject* quietScore() {
    auto p_view = new ViewObject;
    p_view->setViewString("Score");
    p_view->setValue(42);
    // The written text is thrown away; the call is made for its side effect of lowering the flags,
    // so that later deltas show only what a test changes.
    p_view->serialize("ALL");
    return p_view;
}

class ViewObjectSerializeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world.startUp(), 0);
        // Named locations are worked out from the view, so it is set before any test makes a view
        // object.
        world.setView(VIEW);
    }
    void TearDown() override { world.shutDown(); }

    test::LogCapture log{25};
    WorldManager& world = WorldManager::getInstance();
};

TEST_F(ViewObjectSerializeTest, All_WritesTheObjectGroupsThenTheSixViewGroups) {
    auto p_view = new ViewObject;
    p_view->setViewString("Score");
    p_view->setValue(42);
    const std::string text = p_view->serialize("ALL");
    const std::string view_part = "view_string:Score,view_value:42,view_border:true,"
                                  "view_color:White,view_location:1,view_draw_value:true,";
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap round
    // and substr() would throw.
    ASSERT_GT(text.size(), view_part.size());
    EXPECT_EQ(text.substr(text.size() - view_part.size()), view_part);
    // The last object group and the first view group must be neighbours, with nothing written
    // between them.
    EXPECT_NE(text.find(",avoid_collisions:false,view_string:"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the id.
    EXPECT_EQ(text.rfind("id:", 0), 0u);
    EXPECT_TRUE(log.contains("ViewObject::serialize(): attr is 'ALL'"));
    EXPECT_TRUE(log.contains("Object::serialize(): attr is 'ALL'"));

    // Writing everything also lowered all flags, those of the object included.
    EXPECT_EQ(p_view->serialize(), "");
    EXPECT_FALSE(p_view->isModified());
}

TEST_F(ViewObjectSerializeTest, SelectionAndDelta_WriteTheViewGroupsTheyName) {
    // Groups come out in their fixed order, not in the order asked for: "COLOR,BORDER," writes the
    // border first. A name is searched for together with its comma, so "DRAW_VALUE," selects the
    // value as well, and "VALUE" without a comma selects nothing and is warned about.
    const struct {
        std::string attr;
        std::string written;
    } selections[] = {
        // The word "VALUE," occurs inside "DRAW_VALUE,".
        {"DRAW_VALUE,", "view_value:42,view_draw_value:true,"},
        {"VALUE,", "view_value:42,"},
        {"COLOR,BORDER,", "view_border:true,view_color:White,"},
        {"LOCATION,VIEW_STRING,", "view_string:Score,view_location:1,"},
        {"VALUE", ""},
    };
    for (const auto& c : selections) {
        // Each row starts with lowered flags, which shows that naming a group writes it whether or
        // not it changed.
        ViewObject* p_view = quietScore();
        EXPECT_EQ(p_view->serialize(c.attr), c.written) << c.attr;
    }
    EXPECT_TRUE(
        log.contains("Object::serialize(): Warning! Attribute 'VALUE' missing trailing ','"));

    ViewObject* p_view = quietScore();
    p_view->setValue(7);
    EXPECT_EQ(p_view->serialize(), "view_value:7,");
    p_view->setColor(RED);
    p_view->setDrawValue(false);
    // The value changed earlier is gone from this delta, as the write before it lowered its flag.
    EXPECT_EQ(p_view->serialize(), "view_color:Red,view_draw_value:false,");
    p_view->setLocation(BOTTOM_CENTER);
    // Naming a location also moves the object, so the position group appears, ahead of the view
    // groups. It is written whole: x is there although it stayed at 40.
    EXPECT_EQ(p_view->serialize(), "pos-x:40,pos-y:22,view_location:7,");
    EXPECT_FALSE(p_view->isModified());
}

TEST_F(ViewObjectSerializeTest, Deserialize_AppliesTheViewItems) {
    // Each row reads one text into a fresh object, which starts white, bordered and at TOP_CENTER,
    // (40, 1); columns the text does not touch keep those values. A colour may be given by name or
    // by number. 400 / 6 is five sixths of the 80 columns, the middle of the right third. Location
    // 9 is one past the last and is ignored.
    const struct {
        std::string text;
        Color color;
        ViewObjectLocation location;
        Vector position;
        bool border;
    } cases[] = {
        {"view_color:Red,", RED, TOP_CENTER, Vector(40, 1), true},
        {"view_color:4,", BLUE, TOP_CENTER, Vector(40, 1), true},
        // The border moves the named location by a row.
        {"view_border:false,", WHITE, TOP_CENTER, Vector(40, 0), false},
        {"view_location:8,", WHITE, BOTTOM_RIGHT, Vector(400.0f / 6, 22), true},
        {"view_location:9,", WHITE, TOP_CENTER, Vector(40, 1), true},
        // An explicit position is written as -1: the position read stands.
        {"pos-x:10,pos-y:5,view_location:-1,", WHITE, UNDEFINED_LOCATION, Vector(10, 5), true},
        {"view_location:-1,", WHITE, UNDEFINED_LOCATION, Vector(40, 1), true},
    };
    for (const auto& c : cases) {
        // Without this, the warning from the row with location 9 would still be found in the rows
        // after it.
        log.clear();
        auto p_view = new ViewObject;
        EXPECT_EQ(p_view->deserialize(c.text), 0);
        EXPECT_EQ(p_view->getColor(), c.color) << c.text;
        EXPECT_EQ(p_view->getLocation(), c.location) << c.text;
        EXPECT_EQ(p_view->getPosition(), c.position) << c.text;
        EXPECT_EQ(p_view->getBorder(), c.border) << c.text;
        EXPECT_EQ(
            log.contains("ViewObject::setLocation(): Warning! Location out of range (9). Ignored."),
            c.text == "view_location:9,")
            << c.text;
        // Only location 9 may warn. In particular, -1 is accepted silently when read, although
        // setLocation() itself refuses it with a warning.
        EXPECT_EQ(log.mentions("Warning!"), c.text == "view_location:9,") << c.text;
    }

    auto p_view = new ViewObject;
    p_view->deserialize("view_string:Lives,view_value:-3,view_draw_value:false,");
    EXPECT_EQ(p_view->getViewString(), "Lives");
    EXPECT_EQ(p_view->getValue(), -3);
    EXPECT_FALSE(p_view->getDrawValue());
    EXPECT_TRUE(log.contains("ViewObject::deserialize(): value is -3"));
    EXPECT_TRUE(log.contains("ViewObject::deserialize(): draw_value is false"));
}

TEST_F(ViewObjectSerializeTest, Deserialize_EmptyStringAppliesNothingFromAnEarlierParse) {
    ViewObject* p_view = quietScore();
    // Leaves the items of another text behind in the matcher. Reading an empty string next must
    // not pick them up, or the value would turn into 9 and the label into "Other".
    match("view_value:9,view_string:Other,", "");
    EXPECT_EQ(p_view->deserialize(""), 0);
    EXPECT_EQ(p_view->getValue(), 42);
    EXPECT_EQ(p_view->getViewString(), "Score");
}

TEST_F(ViewObjectSerializeTest, RoundTrip_AllGivesAFreshViewObjectTheSameView) {
    // The two ways a view object can be placed. The lambdas capture nothing, so they convert to
    // plain function pointers.
    const struct {
        const char* name;
        void (*place)(ViewObject&);
    } placements[] = {
        {"named", [](ViewObject& v) { v.setLocation(BOTTOM_RIGHT); }},
        {"explicit", [](ViewObject& v) { v.setPosition(Vector(12.5f, 7)); }},
    };
    for (const auto& placement : placements) {
        auto p_from = new ViewObject;
        p_from->setViewString("Power");
        p_from->setValue(-17);
        // Every view setting is given a value a fresh object does not have, so one that is not
        // read back cannot pass by chance.
        p_from->setBorder(false);
        p_from->setColor(MAGENTA);
        p_from->setDrawValue(false);
        placement.place(*p_from);

        auto p_to = new ViewObject;
        p_to->deserialize(p_from->serialize("ALL"));
        EXPECT_EQ(p_to->getViewString(), "Power") << placement.name;
        EXPECT_EQ(p_to->getValue(), -17) << placement.name;
        EXPECT_FALSE(p_to->getBorder()) << placement.name;
        EXPECT_EQ(p_to->getColor(), MAGENTA) << placement.name;
        EXPECT_FALSE(p_to->getDrawValue()) << placement.name;
        // For the explicit placement this is UNDEFINED_LOCATION, which must come back without the
        // position being replaced by a named spot.
        EXPECT_EQ(p_to->getLocation(), p_from->getLocation()) << placement.name;
        EXPECT_EQ(p_to->getPosition(), p_from->getPosition()) << placement.name;
        EXPECT_EQ(p_to->getAltitude(), MAX_ALTITUDE) << placement.name;
        // The receiving object already listens for view events before it reads the same interest
        // from the text; it must end up registered once, not twice.
        EXPECT_EQ(p_to->serialize("EVENTS,"), "event_count:1,event_name[0]:zv-view,")
            << placement.name;
        EXPECT_FALSE(log.mentions("Warning!")) << placement.name;
    }
}

TEST_F(ViewObjectSerializeTest, RoundTrip_ViewStringsAndColoursComeBackExactly) {
    // These strings hold the separators of the format, the percent sign used for escaping, and
    // nothing at all. "Bob,view_value:9999" would overwrite the value 5 if its comma and colon
    // were written as they are, which the check of the value below would catch.
    const std::string texts[] = {"Score: 10", "Lives, left", "Player 1", "100%", "caf\xc3\xa9",
                                 "Bob,view_value:9999", "", "Score",
                                 // Box drawing, wide characters, a combining mark, a C1
                                 // control, bytes that are not UTF-8: all exactly.
                                 "┌─┐ ▀▄█ 漢字 😀", "e\xcc\x81 \xc2\x9b \xff\xfe\xed\xa0\x80"};
    // CUSTOM and 42 are tried beside the ordinary named colours, so a colour has to survive
    // whatever form it is written in.
    const Color colors[] = {RED, WHITE, CUSTOM, static_cast<Color>(42)};
    for (const std::string& text : texts) {
        for (Color color : colors) {
            SCOPED_TRACE(text + " " + std::to_string(color));
            auto p_from = new ViewObject;
            p_from->setViewString(text);
            p_from->setValue(5);
            p_from->setColor(color);
            const std::string written = p_from->serialize("ALL");
            auto p_to = new ViewObject;
            p_to->deserialize(written);
            EXPECT_EQ(p_to->getViewString(), text);
            EXPECT_EQ(p_to->getValue(), 5);
            EXPECT_EQ(p_to->getColor(), color);
            // The comparison starts at is_active and leaves out the front of the text, where the
            // id stands. The offset is found in the first text and used on both, so the fronts
            // must be equally long.
            EXPECT_EQ(p_to->serialize("ALL").substr(written.find(",is_active:")),
                      written.substr(written.find(",is_active:")));
            world.markForDelete(p_from);
            world.markForDelete(p_to);
            // The marked objects go at the update, so the 40 combinations do not pile up 80
            // objects in the world.
            world.update();
        }
    }
    ViewObject* p_view = quietScore();
    p_view->setViewString("Lives");
    // After the flags were lowered, a new label alone must write the label alone.
    EXPECT_EQ(p_view->serialize(), "view_string:Lives,");
}

// An explicit position without a border, where a fresh view object's named
// location would be with one: the border read must not move it.
TEST_F(ViewObjectSerializeTest, RoundTrip_BorderReadKeepsAnExplicitPosition) {
    auto p_from = new ViewObject;
    // The order matters. Dropping the border first moves the object to (40, 0), so the next call
    // really changes the position and forgets the named location. The other way round, (40, 1)
    // would be where the object already is, and it would stay at TOP_CENTER.
    p_from->setBorder(false);
    p_from->setPosition(Vector(40, 1));
    auto p_to = new ViewObject;
    // The position read equals the one the fresh object has, so setting it does not by itself
    // clear TOP_CENTER. If the border were then applied as for a named location, the object would
    // slide up to (40, 0).
    p_to->deserialize(p_from->serialize("ALL"));
    EXPECT_EQ(p_to->getPosition(), Vector(40, 1));
    EXPECT_EQ(p_to->getLocation(), UNDEFINED_LOCATION);
    EXPECT_FALSE(p_to->getBorder());

    // Without a location item the border still moves a named location.
    auto p_named = new ViewObject;
    p_named->deserialize("view_border:false,");
    EXPECT_EQ(p_named->getPosition(), Vector(40, 0));
    EXPECT_EQ(p_named->getLocation(), TOP_CENTER);
}

} // namespace
} // namespace zv
