/*
 * Tests one object at a time inside a running world: its starting values, the id counter, checked
 * setters, change flags, event interests, movement and sprites. A constructed object files itself
 * in the fixture's scene graph, so a test creates it with new and either passes it to remove() or
 * leaves it to the fixture. A new object has its flags raised, so a test that looks at flags calls
 * clearModified() first. Refused values are checked by the -1 result as well as by the exact line
 * in the captured log.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Frame.h"
#include "engine/animation/Sprite.h"
#include "engine/core/Event.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/world/Path.h"
#include "engine/world/detail/SceneGraph.h"
#include "support/TempFile.h"
#include "world/WorldFixture.h"

namespace zv::test::world {
namespace {

using ObjectTest = WorldFixture;

TEST_F(ObjectTest, NewObject_HasDefaultsAndEveryFlagSet) {
    auto p_o = new Probe("o", Vector(1, 1));
    EXPECT_EQ(p_o->getType(), "(Undefined)");
    EXPECT_TRUE(p_o->isActive());
    EXPECT_TRUE(p_o->isVisible());
    // The box is relative to the position: at (1, 1) it covers 0.5 to 1.49 on both axes, just
    // short of a full cell.
    EXPECT_EQ(p_o->getBox(), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
    EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
    EXPECT_EQ(p_o->getVelocity(), Vector(0, 0));
    EXPECT_EQ(p_o->getAltitude(), 2);
    EXPECT_EQ(p_o->getSolidness(), HARD);
    // Each flag is asked for by itself, because isModified() without an argument is already true
    // when a single flag is raised.
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        EXPECT_TRUE(p_o->isModified(static_cast<ObjectAttribute>(i))) << "attribute " << i;
}

TEST_F(ObjectTest, Ids_CountUpAndSetIdPushesTheCounterButNeverLowersIt) {
    auto p_a = new Probe;
    auto p_b = new Probe;
    EXPECT_EQ(p_b->getId(), p_a->getId() + 1);

    // With a at n and b at n + 1, a moves to n + 11. The counter follows, so the next object gets
    // n + 12, which is b's id plus 11.
    p_a->setId(p_b->getId() + 10);
    auto p_c = new Probe;
    EXPECT_EQ(p_c->getId(), p_b->getId() + 11);

    // Here c gives up n + 12 for 1, yet d gets n + 13: a lower id does not pull the counter back,
    // and the id given up is not handed out again.
    p_c->setId(1);
    auto p_d = new Probe;
    EXPECT_EQ(p_d->getId(), p_b->getId() + 12);
}

TEST_F(ObjectTest, Setters_RefuseValuesOutOfRangeWithTheirLine) {
    struct Case {
        std::function<int(Object&)> set;
        std::string line;
    };
    // The altitudes lie one step outside each end of the range. The casts are needed to pass
    // solidness values that the enum has no name for.
    const Case cases[] = {
        {[](Object& o) { return o.setAltitude(5); },
         "Object::setAltitude(): Altitude 5 not in range [0,4].  Ignored."},
        {[](Object& o) { return o.setAltitude(-1); },
         "Object::setAltitude(): Altitude -1 not in range [0,4].  Ignored."},
        {[](Object& o) { return o.setSolidness(static_cast<Solidness>(3)); },
         "Object::setSolidness(): Solidness 3 not one of HARD, SOFT or SPECTRAL."},
        {[](Object& o) { return o.setSolidness(static_cast<Solidness>(-1)); },
         "Object::setSolidness(): Solidness -1 not one of HARD, SOFT or SPECTRAL."},
    };
    // One object serves all the cases, since a refused value must leave it exactly as it was for
    // the next one.
    auto p_o = new Probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this the flags raised at construction would hide whether the refused setter
        // raised one.
        p_o->clearModified();
        EXPECT_EQ(c.set(*p_o), -1);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(p_o->getAltitude(), 2);
        EXPECT_EQ(p_o->getSolidness(), HARD);
        EXPECT_FALSE(p_o->isModified());
    }
    // The upper limit itself is accepted, so the range includes both ends as the log line says.
    EXPECT_EQ(p_o->setAltitude(MAX_ALTITUDE), 0);
    EXPECT_EQ(p_o->getAltitude(), MAX_ALTITUDE);
}

// An unchanged value raises no flag and leaves the scene graph alone: the
// object keeps its place in the lists, which re-insertion would change.
TEST_F(ObjectTest, Setters_RaiseTheirFlagOnlyWhenTheValueChanges) {
    // For one attribute, keep sets the value the object already has and change sets a different
    // one.
    struct Case {
        ObjectAttribute attribute;
        std::function<void(Object&)> keep;
        std::function<void(Object&)> change;
    };
    const Case cases[] = {
        {ObjectAttribute::ID, [](Object& o) { o.setId(o.getId()); },
         [](Object& o) { o.setId(o.getId() + 1); }},
        {ObjectAttribute::POSITION, [](Object& o) { o.setPosition(o.getPosition()); },
         [](Object& o) { o.setPosition(Vector(3, 3)); }},
        {ObjectAttribute::BOX, [](Object& o) { o.setBox(o.getBox()); },
         [](Object& o) { o.setBox(Box(Vector(), 2, 2)); }},
        {ObjectAttribute::ACTIVE, [](Object& o) { o.setActive(true); },
         [](Object& o) { o.setActive(false); }},
        {ObjectAttribute::VISIBLE, [](Object& o) { o.setVisible(true); },
         [](Object& o) { o.setVisible(false); }},
        {ObjectAttribute::ALTITUDE, [](Object& o) { o.setAltitude(2); },
         [](Object& o) { o.setAltitude(3); }},
        {ObjectAttribute::SOLIDNESS, [](Object& o) { o.setSolidness(HARD); },
         [](Object& o) { o.setSolidness(SOFT); }},
        {ObjectAttribute::NO_SOFT, [](Object& o) { o.setNoSoft(false); },
         [](Object& o) { o.setNoSoft(true); }},
        {ObjectAttribute::AVOID_COLLISIONS, [](Object& o) { o.setAvoidCollisions(false); },
         [](Object& o) { o.setAvoidCollisions(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attribute));
        // Two objects are needed to see a re-insertion: a was inserted first, and taking it out
        // and putting it back would place it behind b.
        auto p_a = new Probe;
        auto p_b = new Probe;
        p_a->clearModified();

        c.keep(*p_a);
        EXPECT_FALSE(p_a->isModified(c.attribute));
        EXPECT_EQ(entries(scene_graph.activeObjects()), (std::vector<Object*>{p_a, p_b}));
        EXPECT_EQ(entries(scene_graph.visibleObjects(2)), (std::vector<Object*>{p_a, p_b}));

        // Only the flag is checked after the change. The list order is not, because several of
        // these setters refile the object or take it out of a list.
        c.change(*p_a);
        EXPECT_TRUE(p_a->isModified(c.attribute));
        // The next case compares whole lists, so this pair has to leave the scene graph first.
        remove({p_a, p_b});
    }
}

TEST_F(ObjectTest, RegisterInterest_StopsAtOneHundredTypes) {
    auto p_o = new Probe;
    // type0 to type99 fill the 100 places, which makes type100 the first type refused.
    for (int i = 0; i < MAX_OBJ_EVENTS; i++)
        ASSERT_EQ(p_o->registerInterest("type" + std::to_string(i)), 0);
    EXPECT_EQ(p_o->registerInterest("type100"), -1);
    EXPECT_TRUE(log.contains(
        "Object::registerInterest(): maximum (100) reached, cannot register for event 'type100'"));
}

// The refusal comes from the world manager, which raises these two events itself. The object
// passes it on as -1, and the log holds one line from the validity check and one from the
// registration.
TEST_F(ObjectTest, RegisterInterest_RefusesTypesNoObjectMayAskFor) {
    struct Case {
        std::string type;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"zv-collision",
         {"WorldManager::isValid(): Event zv-collision handled automatically.",
          "Manager(WorldManager)::registerInterest(): Event 'zv-collision' not valid for this "
          "Manager"}},
        {"zv-out",
         {"WorldManager::isValid(): Event zv-out handled automatically.",
          "Manager(WorldManager)::registerInterest(): Event 'zv-out' not valid for this Manager"}},
    };
    auto p_o = new Probe;
    p_o->clearModified();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(p_o->registerInterest(c.type), -1);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(log.contains(line)) << line;
    }
    // A refused registration changes nothing, so it must not cause the event list to be written in
    // the next delta.
    EXPECT_FALSE(p_o->isModified(ObjectAttribute::EVENTS));
}

TEST_F(ObjectTest, UnregisterInterest_UnknownTypeWritesItsLine) {
    auto p_o = new Probe;
    EXPECT_EQ(p_o->unregisterInterest("wave"), -1);
    EXPECT_TRUE(
        log.contains("Object::unregisterInterest(): event 'wave' not previously registered"));
}

// onEvent() returns how many objects received the event. Asking each manager separately therefore
// shows where a registration was filed, without the object having to know.
TEST_F(ObjectTest, Interests_ReachTheRightManagerAndLeaveWithTheObject) {
    auto p_o = new Probe("o");
    Event wave;
    wave.setType("wave");
    EventStep step(1);
    GameManager& game = GameManager::getInstance();

    ASSERT_EQ(p_o->registerInterest("wave"), 0);
    ASSERT_EQ(p_o->registerInterest(STEP_EVENT), 0);
    ASSERT_EQ(p_o->registerInterest(KEYBOARD_EVENT), 0);
    ASSERT_EQ(p_o->registerInterest(MOUSE_EVENT), 0);
    EXPECT_EQ(world.onEvent(&wave), 1);
    EXPECT_EQ(game.onEvent(&step), 1);
    // Each journal entry is the probe's name followed by the event type, in order of delivery.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"o wave", "o zv-step"}));

    EXPECT_EQ(p_o->unregisterInterest("wave"), 0);
    EXPECT_EQ(world.onEvent(&wave), 0);

    // The destructor takes the remaining interests with it.
    remove({p_o});
    // A manager that still held the object here would send the event to a deleted object, so the
    // count has to be 0.
    EXPECT_EQ(game.onEvent(&step), 0);
    EventKeyboard key;
    EXPECT_EQ(InputManager::getInstance().onEvent(&key), 0);
}

TEST_F(ObjectTest, SetVelocity_SplitsIntoSpeedAndDirection) {
    struct Case {
        Vector velocity;
        float speed;
        Vector direction;
    };
    // For (3, 4) the speed is the length, 5, and the direction is (3/5, 4/5). The zero vector has
    // no length to divide by and must give a zero direction.
    const Case cases[] = {
        {Vector(0, 0), 0, Vector(0, 0)},
        {Vector(3, 4), 5, Vector(0.6f, 0.8f)},
        {Vector(-2, 0), 2, Vector(-1, 0)},
    };
    auto p_o = new Probe;
    for (const Case& c : cases) {
        p_o->setVelocity(c.velocity);
        EXPECT_FLOAT_EQ(p_o->getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(p_o->getDirection().getX(), c.direction.getX());
        EXPECT_FLOAT_EQ(p_o->getDirection().getY(), c.direction.getY());
    }
}

TEST_F(ObjectTest, FollowPath_WalksToEachNodeSnapsOnAndStopsAtTheLast) {
    auto p_o = new Probe("walker", Vector(1, 1));
    // This sets the speed to 1. While the path is followed the direction comes from the path and
    // the speed stays.
    p_o->setVelocity(Vector(1, 0));
    p_o->setPath(Path({Vector(4.5f, 1), Vector(4.5f, 3), Vector(2.5f, 3)}));
    p_o->setFollowPath(true);

    // One cell a step; within 0.75 of a node it snaps onto it.
    const Vector expected[] = {
        Vector(2, 1),    Vector(3, 1),    Vector(4.5f, 1), Vector(4.5f, 2),
        Vector(4.5f, 3), Vector(3.5f, 3), Vector(2.5f, 3),
    };
    // From (3, 1) a step of 1 would end at x = 4, only 0.5 short of the node at 4.5, so the object
    // lands on the node. From (4.5, 1) the next node is 2 away, which takes two full steps.
    for (Vector position : expected) {
        world.update();
        EXPECT_EQ(p_o->getPosition(), position)
            << p_o->getPosition().getX() << "," << p_o->getPosition().getY();
        // Following ends in the same update that reaches the last node, not in the one after it.
        EXPECT_EQ(p_o->getFollowPath(), position != Vector(2.5f, 3));
    }
    // Stopping clears only the direction. The speed is kept, so the velocity is zero while
    // getSpeed() still gives 1.
    EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
    EXPECT_EQ(p_o->getSpeed(), 1);
    EXPECT_TRUE(p_o->getPath().isDone());

    world.update();
    EXPECT_EQ(p_o->getPosition(), Vector(2.5f, 3));
}

// The move uses the velocity from before the acceleration is added. The speeds used are 0, 0.5, 1
// and 1.5, which gives y = 1, 1.5, 2.5 and 4, and the speed after the fourth update is 2.
TEST_F(ObjectTest, Acceleration_AddsToTheVelocityAfterEachMove) {
    auto p_o = new Probe("o", Vector(1, 1));
    p_o->setAcceleration(Vector(0, 0.5f));
    const float expected_y[] = {1, 1.5f, 2.5f, 4};
    for (float y : expected_y) {
        world.update();
        EXPECT_EQ(p_o->getPosition(), Vector(1, y));
    }
    EXPECT_FLOAT_EQ(p_o->getSpeed(), 2);
}

} // namespace
} // namespace zv::test::world

namespace zv::test::world {
namespace {

TEST_F(ObjectTest, SetAnimation_TakesTheSpriteBoxAndDrawAdvancesIt) {
    Sprite sprite(2);
    sprite.setWidth(5);
    sprite.setHeight(3);
    // A frame's text holds width times height characters, here 5 x 3 = 15.
    sprite.addFrame(Frame(5, 3, std::string(15, 'a')));
    sprite.addFrame(Frame(5, 3, std::string(15, 'b')));
    Animation animation;
    animation.setSprite(&sprite);

    // A plain Object draws through its animation.
    auto p_o = new Object;
    p_o->setAnimation(animation);
    // The sprite's box is centred on the object: its corner is minus half the width and minus half
    // the height.
    EXPECT_EQ(p_o->getBox(), Box(Vector(-2.5f, -1.5f), 5, 3));
    EXPECT_TRUE(p_o->isModified(ObjectAttribute::ANIMATION));
    p_o->draw();
    EXPECT_EQ(p_o->getAnimation().getIndex(), 1);

    // With false as second argument the animation is replaced but the box stays at 5 x 3.
    p_o->setAnimation(Animation(), false);
    EXPECT_EQ(p_o->getBox(), Box(Vector(-2.5f, -1.5f), 5, 3));
}

} // namespace
} // namespace zv::test::world

namespace zv::test::world {
namespace {

TEST_F(ObjectTest, SetSprite_FindsTheSpriteByLabelAndTakesItsBox) {
    ResourceManager& resources = ResourceManager::getInstance();
    resources.startUp();
    // One frame, 3 wide and 2 high, followed further down by its two rows of three characters.
    TempFile sprite_file("1\n3\n2\n4\nred\nabc\ndef\n");
    ASSERT_EQ(resources.loadSprite(sprite_file.path(), "ship"), 0);

    auto p_o = new Object;
    EXPECT_EQ(p_o->setSprite("ship"), 0);
    EXPECT_EQ(p_o->getAnimation().getSprite(), resources.getSprite("ship"));
    EXPECT_EQ(p_o->getBox(), Box(Vector(-1.5f, -1), 3, 2));

    // A label that is not found must leave the earlier sprite in place, not clear it.
    EXPECT_EQ(p_o->setSprite("nothing"), -1);
    EXPECT_TRUE(log.contains("Object::setSprite(): Warning! Sprite 'nothing' not found"));
    EXPECT_EQ(p_o->getAnimation().getSprite(), resources.getSprite("ship"));

    // Objects go before their sprites, as at the engine's shut-down.
    remove({p_o});
    resources.shutDown();
}

} // namespace
} // namespace zv::test::world
