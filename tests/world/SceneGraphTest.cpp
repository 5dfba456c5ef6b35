/*
 * Checks in which lists a scene graph files an object, and in what order, as its attributes
 * change. Setters called on an object pass the change on to the fixture's scene_graph, so most
 * tests change the object and then read the lists. A graph made inside a test knows only what is
 * inserted into it and must be told of moves with updateWorldBox(). Order carries meaning
 * throughout: an object that is taken out and put back goes to the end of its lists.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameManager.h"
#include "engine/world/detail/SceneGraph.h"
#include "world/WorldFixture.h"

namespace zv::test::world {
namespace {

using SceneGraphTest = WorldFixture;
using Objects = std::vector<Object*>;

// Uses no fixture, so it brings its own log capture, which must exist before startUp() writes its
// line.
TEST(SceneGraphStartUp, SaysWhichConfigurationItRuns) {
    LogCapture log(1);
    SceneGraph scene_graph;
    EXPECT_EQ(scene_graph.startUp(), 0);
    EXPECT_TRUE(log.contains("Scenegraph configuration: SIMPLE"));
}

// A probe starts active, visible, HARD and at altitude 2, which is why it appears in these four
// lists without any insertion by the test.
TEST_F(SceneGraphTest, NewObject_IsInEveryListItsAttributesAskFor) {
    auto p_o = new Probe;
    EXPECT_EQ(entries(scene_graph.activeObjects()), Objects{p_o});
    EXPECT_EQ(entries(scene_graph.solidObjects()), Objects{p_o});
    EXPECT_EQ(entries(scene_graph.visibleObjects(2)), Objects{p_o});
    EXPECT_EQ(entries(scene_graph.objectsOfType("(Undefined)")), Objects{p_o});
    EXPECT_TRUE(scene_graph.inactiveObjects().isEmpty());
}

TEST_F(SceneGraphTest, Deactivating_LeavesOnlyTheInactiveListAndReactivatingAppends) {
    auto p_a = new Probe;
    auto p_b = new Probe;
    // Deactivating takes the object out of the solid, visible and type lists too, although its
    // solidness, visibility and type stay as they are.
    ASSERT_EQ(p_a->setActive(false), 0);
    EXPECT_EQ(entries(scene_graph.inactiveObjects()), Objects{p_a});
    EXPECT_EQ(entries(scene_graph.activeObjects()), Objects{p_b});
    EXPECT_EQ(entries(scene_graph.solidObjects()), Objects{p_b});
    EXPECT_EQ(entries(scene_graph.visibleObjects(2)), Objects{p_b});
    EXPECT_EQ(entries(scene_graph.objectsOfType("(Undefined)")), Objects{p_b});

    ASSERT_EQ(p_a->setActive(true), 0);
    // Reactivating files a again from its kept attributes, behind b in every list.
    const Objects order{p_b, p_a};
    EXPECT_EQ(entries(scene_graph.activeObjects()), order);
    EXPECT_EQ(entries(scene_graph.solidObjects()), order);
    EXPECT_EQ(entries(scene_graph.visibleObjects(2)), order);
    EXPECT_EQ(entries(scene_graph.objectsOfType("(Undefined)")), order);
    EXPECT_TRUE(scene_graph.inactiveObjects().isEmpty());
}

TEST_F(SceneGraphTest, AltitudeOfAnInvisibleObject_TakesEffectWhenItIsShown) {
    auto p_o = new Probe;
    ASSERT_EQ(p_o->setVisible(false), 0);
    EXPECT_TRUE(scene_graph.visibleObjects(2).isEmpty());

    // A hidden object is in no altitude list. The new altitude is only stored, and nothing may
    // appear at 4 yet.
    ASSERT_EQ(p_o->setAltitude(4), 0);
    EXPECT_TRUE(scene_graph.visibleObjects(4).isEmpty());

    // Showing the object files it by its current altitude, 4, and not by the 2 it had when it was
    // hidden.
    ASSERT_EQ(p_o->setVisible(true), 0);
    EXPECT_EQ(entries(scene_graph.visibleObjects(4)), Objects{p_o});
    EXPECT_TRUE(scene_graph.visibleObjects(2).isEmpty());
}

TEST_F(SceneGraphTest, Solidness_OnlySpectralLeavesTheSolidList) {
    struct Case {
        Solidness solidness;
        bool solid;
    };
    // The cases run in this order on one object. The second SPECTRAL finds it already out of the
    // solid list and must still return 0, and HARD must bring it back.
    const Case cases[] = {{SOFT, true}, {SPECTRAL, false}, {SPECTRAL, false}, {HARD, true}};
    auto p_o = new Probe;
    for (const Case& c : cases) {
        ASSERT_EQ(p_o->setSolidness(c.solidness), 0);
        EXPECT_EQ(entries(scene_graph.solidObjects()), c.solid ? Objects{p_o} : Objects{});
    }
}

TEST_F(SceneGraphTest, Type_MovesTheObjectBetweenTypeListsEvenWhileInactive) {
    auto p_o = new Probe;
    p_o->setType("ship");
    EXPECT_EQ(entries(scene_graph.objectsOfType("ship")), Objects{p_o});
    EXPECT_TRUE(scene_graph.objectsOfType("(Undefined)").isEmpty());

    p_o->setActive(false);
    // The type changes on the object alone while it is inactive. Activating it then has to use the
    // new type and leave nothing behind under "ship".
    p_o->setType("wreck");
    EXPECT_EQ(p_o->getType(), "wreck");
    EXPECT_TRUE(scene_graph.objectsOfType("wreck").isEmpty());
    p_o->setActive(true);
    EXPECT_EQ(entries(scene_graph.objectsOfType("wreck")), Objects{p_o});
    EXPECT_TRUE(scene_graph.objectsOfType("ship").isEmpty());
}

TEST_F(SceneGraphTest, SetBox_MovesTheObjectToTheEndOfItsLists) {
    auto p_a = new Probe;
    auto p_b = new Probe;
    // A new box refiles the object, so a, inserted first, ends up behind b.
    p_a->setBox(Box(Vector(), 3, 1));
    EXPECT_EQ(entries(scene_graph.activeObjects()), (Objects{p_b, p_a}));
    EXPECT_EQ(entries(scene_graph.visibleObjects(2)), (Objects{p_b, p_a}));
}

TEST_F(SceneGraphTest, RemovingAnObjectNeverInserted_WritesItsLine) {
    auto p_o = new Probe;
    // The probe is in the fixture's graph, not in this one, so the removal has nothing to find.
    SceneGraph other;
    EXPECT_EQ(other.removeObject(p_o), -1);
    char line[128];
    // The id and the address differ from run to run, so the expected line is built from the object
    // itself.
    std::snprintf(line, sizeof line,
                  "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.",
                  p_o->getId(), static_cast<const void*>(p_o));
    EXPECT_TRUE(log.contains(line));
}

// Each graph files its own entries of an object, whatever another graph
// holding the same object did with it last.
TEST_F(SceneGraphTest, ObjectInSeveralGraphs_IsFoundWhereItMovedInEach) {
    auto p_a = new Probe("a");
    auto p_b = new Probe("b", Vector(50, 50));
    SceneGraph other;
    other.insertObject(p_b);
    // Inserted twice on purpose: other now holds two entries for a, and both must follow when it
    // moves.
    other.insertObject(p_a);
    other.insertObject(p_a);
    // A 2 x 2 box centred on the point. near(30, 30) covers 29 to 31, and a probe at (30, 30)
    // covers 29.5 to 30.49, so the two touch.
    const auto near = [](float x, float y) { return Box(Vector(x - 1, y - 1), 2, 2); };

    // setPosition() updates the fixture's graph by itself. The local graph learns of the move only
    // through the call after it.
    p_a->setPosition(Vector(30, 30));
    other.updateWorldBox(p_a);
    EXPECT_EQ(entries(scene_graph.solidObjectsTouching(nullptr, near(30, 30))), Objects{p_a});
    EXPECT_EQ(entries(other.solidObjectsTouching(nullptr, near(30, 30))), (Objects{p_a, p_a}));
    EXPECT_TRUE(scene_graph.solidObjectsTouching(nullptr, near(1, 1)).isEmpty());
    EXPECT_TRUE(other.solidObjectsTouching(nullptr, near(1, 1)).isEmpty());

    // One removal takes one entry. The other entry stays and must still be found after the next
    // move.
    ASSERT_EQ(other.removeObject(p_a), 0);
    p_a->setPosition(Vector(60, 60));
    other.updateWorldBox(p_a);
    EXPECT_EQ(entries(scene_graph.solidObjectsTouching(nullptr, near(60, 60))), Objects{p_a});
    EXPECT_EQ(entries(other.solidObjectsTouching(nullptr, near(60, 60))), Objects{p_a});
    EXPECT_TRUE(other.solidObjectsTouching(nullptr, near(30, 30)).isEmpty());

    // Takes out the second entry of a and then b, so the local graph ends without any object.
    other.removeObject(p_a);
    other.removeObject(p_b);
}

TEST_F(SceneGraphTest, VisibleObjects_AltitudeOutOfRangeWarnsAndGivesNothing) {
    // The pointer is not needed: the probe files itself, so the empty result below comes from the
    // altitude and not from an empty graph.
    new Probe;
    EXPECT_TRUE(scene_graph.visibleObjects(5).isEmpty());
    EXPECT_TRUE(log.contains("SceneGraph::visibleObjects(): Warning! altitude 5 not in [0,4]."));
}

// At game over the bulk deletion stays quiet, but a type map that does not
// match still counts as a failure.
TEST_F(SceneGraphTest, UpdateFailures_AreQuietWhileTheGameIsOverExceptForTheTypeMap) {
    // An empty line means that nothing at all may be logged for the case.
    struct Case {
        bool game_over;
        std::function<int(SceneGraph&, Object*)> update;
        int result;
        std::string line;
    };
    const auto hide = [](SceneGraph& sg, Object* p_o) { return sg.updateVisible(p_o, false); };
    const auto deactivate = [](SceneGraph& sg, Object* p_o) { return sg.updateActive(p_o, false); };
    // Hiding at game over gives 0 and no line. Deactivating also goes through the type map, where
    // the missing object still gives -1, but without a line.
    const Case cases[] = {
        {false, hide, -1,
         "SceneGraph::updateVisible(): unable to remove visible object ((Undefined))"},
        {true, hide, 0, ""},
        {false, deactivate, -1,
         "SceneGraph::updateActive(): remove object ((Undefined)) failed for objects!"},
        {true, deactivate, -1, ""},
    };
    auto p_o = new Probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The cases with no expected line check that the log is empty, so lines from earlier cases
        // have to go.
        log.clear();
        // A scene graph that has never seen the object: every removal fails.
        SceneGraph stranger;
        GameManager::getInstance().setGameOver(c.game_over);
        EXPECT_EQ(c.update(stranger, p_o), c.result);
        // The flag belongs to a manager shared by all tests, so it is lowered again before the log
        // is checked.
        GameManager::getInstance().setGameOver(false);
        if (c.line.empty())
            EXPECT_TRUE(log.messages().empty());
        else
            EXPECT_TRUE(log.contains(c.line));
    }
}

} // namespace
} // namespace zv::test::world
