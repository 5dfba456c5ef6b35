/*
 * Checks the world manager singleton through its return values, its log lines and the events that
 * reach probe objects. An object made with new enters the started world from its constructor, so
 * the tests place objects, call update(), draw() or moveObject(), and compare the shared journal
 * with the expected order. The fixture starts the world before a test and shuts it down
 * afterwards, which also deletes what the test left there. Tests that loop over cases in one world
 * clear the journal or log between them, and those that make new objects per case remove the old
 * ones, since leftovers would take part in the next case.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Frame.h"
#include "engine/animation/Sprite.h"
#include "engine/core/GameManager.h"
#include "world/WorldFixture.h"

namespace zv::test::world {
namespace {

using WorldManagerTest = WorldFixture;
using Journal = std::vector<std::string>;

// Marks another object from its destructor, as an enemy that takes its
// escort with it would.
class Leader : public Probe {
  public:
    // The escort is not owned, but it must still be alive when the leader is destroyed, because
    // the destructor hands the pointer on.
    Leader(std::string name, Object* p_init_escort)
        : Probe(std::move(name)), p_escort(p_init_escort) {}
    // Runs before the body of ~Probe, so the escort is already marked when "leader deleted" enters
    // the journal.
    ~Leader() override { WorldManager::getInstance().markForDelete(p_escort); }

  private:
    Object* p_escort;
};

// A plain TEST without the fixture, because the fixture would start the world before the body
// runs.
TEST(WorldManagerLifecycle, ObjectMadeBeforeStartUp_StaysOutsideTheWorld) {
    LogCapture log(2);
    auto p_o = new Probe;
    EXPECT_TRUE(log.contains("WorldManager::insertObject(): Warning! Not adding Object " +
                             std::to_string(p_o->getId())));
    // The leading 30 spaces match the width of "WorldManager::insertObject(): " and are part of
    // the expected text.
    EXPECT_TRUE(log.contains("                              because WorldManager not started."));
    EXPECT_TRUE(WorldManager::getInstance().getAllObjects(true).isEmpty());
    // Not the world's: its maker deletes it.
    delete p_o;
}

TEST_F(WorldManagerTest, StartingTwice_WarnsAndFails) {
    // SetUp has already started the world, so this is the second start.
    EXPECT_EQ(world.startUp(), -1);
    EXPECT_TRUE(log.contains("WorldManager::startup(): Warning! WorldManager already started."));
}

TEST_F(WorldManagerTest, IsValid_RefusesInputStepAndTheEventsItSendsItself) {
    struct Case {
        std::string type;
        bool valid;
        std::string line;
    };
    const Case cases[] = {
        {"zv-keyboard", false, "WorldManager::isValid(): WorldManager does not handle zv-keyboard"},
        {"zv-mouse", false, "WorldManager::isValid(): WorldManager does not handle zv-mouse"},
        {"zv-step", false, "WorldManager::isValid(): WorldManager does not handle zv-step"},
        {"zv-out", false, "WorldManager::isValid(): Event zv-out handled automatically."},
        {"zv-collision", false,
         "WorldManager::isValid(): Event zv-collision handled automatically."},
        {"zv-view", true, ""},
        {"wave", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Without this, a line logged for an earlier type would still be there and fail the empty
        // check of the valid ones.
        log.clear();
        EXPECT_EQ(world.isValid(c.type), c.valid);
        if (c.valid)
            EXPECT_TRUE(log.messages().empty());
        else
            EXPECT_TRUE(log.contains(c.line));
    }
}

TEST_F(WorldManagerTest, HardObjectsMovingIntoEachOther_AreBlockedAndBothHearBothMoves) {
    // a aims for x 6 and b for 5.5. Since a is blocked and still stands at 5, b's move would end
    // 0.5 away from it and collides too. That gives two pairs of events, one for each attempted
    // move.
    auto p_a = new Probe("a", Vector(5, 5));
    auto p_b = new Probe("b", Vector(6.5f, 5));
    p_a->setVelocity(Vector(1, 0));
    p_b->setVelocity(Vector(-1, 0));
    world.update();
    EXPECT_EQ(p_a->getPosition(), Vector(5, 5));
    EXPECT_EQ(p_b->getPosition(), Vector(6.5f, 5));
    // Mover first, in the order of the world's updates.
    EXPECT_EQ(Probe::journal, (Journal{"a zv-collision a>b", "b zv-collision a>b",
                                       "b zv-collision b>a", "a zv-collision b>a"}));
}

TEST_F(WorldManagerTest, MoveObject_SolidnessDecidesBlockingAndEvents) {
    struct Case {
        Solidness mover;
        bool no_soft;
        Solidness other;
        bool moves;
        bool events;
    };
    // Hard onto hard blocks, while soft on either side lets the move through but still sends
    // events. With no_soft set on the mover, a soft object blocks it as a hard one would. Spectral
    // on either side gives neither a block nor an event.
    const Case cases[] = {
        {HARD, false, HARD, false, true},     {HARD, false, SOFT, true, true},
        {HARD, true, SOFT, false, true},      {SOFT, false, HARD, true, true},
        {SOFT, true, SOFT, false, true},      {SPECTRAL, false, HARD, true, false},
        {HARD, false, SPECTRAL, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.mover << " no_soft " << c.no_soft << " onto " << c.other);
        // Removing the previous pair wrote "deleted" entries, which would spoil the comparison
        // below.
        Probe::journal.clear();
        auto p_mover = new Probe("m", Vector(5, 5));
        auto p_other = new Probe("o", Vector(6.5f, 5));
        p_mover->setSolidness(c.mover);
        p_mover->setNoSoft(c.no_soft);
        p_other->setSolidness(c.other);

        // Called directly rather than through update(), so exactly one move is resolved and its
        // result can be read.
        EXPECT_EQ(world.moveObject(p_mover, Vector(6, 5)), c.moves ? 0 : -1);
        EXPECT_EQ(p_mover->getPosition(), c.moves ? Vector(6, 5) : Vector(5, 5));
        const Journal collisions{"m zv-collision m>o", "o zv-collision m>o"};
        EXPECT_EQ(Probe::journal, c.events ? collisions : Journal{});
        // Otherwise the old other object would still stand at (6.5, 5) and collide with the next
        // mover as well.
        remove({p_mover, p_other});
    }
}

TEST_F(WorldManagerTest, MoveObject_BlockedMoveStillSendsEveryCollision) {
    auto p_mover = new Probe("m", Vector(5, 5));
    new Probe("hard", Vector(6.5f, 5));
    auto p_soft = new Probe("soft", Vector(6.5f, 5.5f));
    p_soft->setSolidness(SOFT);
    // The hard object is met first and already settles that the move fails. Stopping the search
    // there would lose the two entries for the soft one.
    EXPECT_EQ(world.moveObject(p_mover, Vector(6, 5)), -1);
    EXPECT_EQ(Probe::journal, (Journal{"m zv-collision m>hard", "hard zv-collision m>hard",
                                       "m zv-collision m>soft", "soft zv-collision m>soft"}));
}

TEST_F(WorldManagerTest, GetCollisions_CountsBoxesThatOnlyTouch) {
    struct Case {
        Vector where;
        bool collides;
    };
    const Case cases[] = {
        {Vector(0, 0), true},    // corners meet
        {Vector(0, 0.5f), true}, // edges meet
        {Vector(-0.01f, 0), false},
        {Vector(0.5f, 0.5f), true},
    };
    // The box is relative to the object's position and has its corner there, so other covers 1 to
    // 2 on both axes and o covers where to where + 1. At (-0.01, 0) o ends at x 0.99, and that gap
    // of 0.01 is enough to miss.
    const Box unit(Vector(), 1, 1);
    auto p_o = new Probe("o", Vector(0, 0));
    auto p_other = new Probe("other", Vector(1, 1));
    p_o->setBox(unit);
    p_other->setBox(unit);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.where.getX() << "," << c.where.getY());
        // The place is passed in and o itself stays at (0, 0). It is not listed in its own result,
        // although its box overlaps the tested place.
        EXPECT_EQ(entries(world.getCollisions(p_o, c.where)),
                  c.collides ? std::vector<Object*>{p_other} : std::vector<Object*>{});
    }
}

TEST_F(WorldManagerTest, LeavingTheBoundary_SendsOneOutEventWhenTheBoxStopsTouchingIt) {
    world.setBoundary(Box(Vector(), 10, 10));
    auto p_o = new Probe("o", Vector(9, 5));
    p_o->setVelocity(Vector(1, 0));
    // Running totals, not counts per update. x goes through 10, 11, 12 and 13: at 10 the box still
    // touches the boundary, the step to 11 takes it out, and the steps further outside add
    // nothing.
    const int expected_out_events[] = {0, 1, 1, 1};
    for (int expected : expected_out_events) {
        world.update();
        EXPECT_EQ(Probe::count("o zv-out"), expected) << "at x " << p_o->getPosition().getX();
    }
}

TEST_F(WorldManagerTest, MarkForDelete_TwiceDeletesOnce) {
    auto p_o = new Probe("o");
    EXPECT_EQ(world.markForDelete(p_o), 0);
    // A repeated mark is reported as success too, yet it must not add a second deletion, or the
    // update would delete an object already freed.
    EXPECT_EQ(world.markForDelete(p_o), 0);
    world.update();
    EXPECT_EQ(Probe::count("o deleted"), 1);
    EXPECT_TRUE(world.getAllObjects(true).isEmpty());
}

TEST_F(WorldManagerTest, MarkForDelete_NullWritesItsLine) {
    EXPECT_EQ(world.markForDelete(nullptr), -1);
    char line[128];
    // How %p prints a null pointer depends on the C library, so the expected line is built with
    // the same format instead of being written out.
    std::snprintf(line, sizeof line,
                  "WorldManager::markForDelete(): Error! unable to add Object %p to deletions list",
                  static_cast<const void*>(nullptr));
    EXPECT_TRUE(log.contains(line));
}

TEST_F(WorldManagerTest, ObjectMarkedByADestructor_GoesInTheSamePass) {
    auto p_escort = new Probe("escort");
    auto p_leader = new Leader("leader", p_escort);
    world.markForDelete(p_leader);
    world.update();
    // Marking only queues the escort. Were it deleted inside markForDelete(), its entry would come
    // before the leader's.
    EXPECT_EQ(Probe::journal, (Journal{"leader deleted", "escort deleted"}));
    EXPECT_TRUE(world.getAllObjects(true).isEmpty());
}

// Leaves an heir of its own size, marked at once: the allocator likely hands
// it the address just freed, which must not pass for already marked.
class Dynasty : public Object {
  public:
    explicit Dynasty(int generations) : generations(generations) {}
    // The heir is allocated while this object still holds its memory, so this address can go to
    // the generation after it: 1 may land where 3 was. The countdown ends the chain at 0.
    ~Dynasty() override {
        if (generations > 0)
            WorldManager::getInstance().markForDelete(new Dynasty(generations - 1));
    }

  private:
    int generations;
};

TEST_F(WorldManagerTest, HeirMarkedByADestructorAtItsAddress_GoesInTheSamePass) {
    // Four objects go one after another, generations 3, 2, 1 and 0, and a single update must get
    // through them.
    world.markForDelete(new Dynasty(3));
    world.update();
    EXPECT_TRUE(world.getAllObjects(true).isEmpty());
}

// A wall along y 4.5 .. 5.49 and an avoiding mover above it.
TEST_F(WorldManagerTest, AvoidCollisions_SlidesAlongTheWallOrStaysWithoutEvents) {
    struct Case {
        const char* name;
        Vector velocity;
        Vector blocker;
        Vector expected;
    };
    const Vector far_away(50, 50);
    // A slide keeps the full speed along the wall: (1, 1) has length sqrt(2), so x goes from 5 to
    // about 6.41. Head-on there is no sideways part to slide with. In the last case the slide
    // would end about 0.59 from the blocker at x 7, so the mover stays put.
    const Case cases[] = {
        {"diagonal slides", Vector(1, 1), far_away, Vector(5 + std::sqrt(2.0f), 3.5f)},
        {"head-on stays", Vector(0, 1), far_away, Vector(5, 3.5f)},
        {"slide blocked stays", Vector(1, 1), Vector(7, 3.5f), Vector(5, 3.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe::journal.clear();
        auto p_wall = new Probe("wall", Vector(5, 5));
        // Spans x -5 to 15, so the mover is still beside the wall at the end of its slide.
        p_wall->setBox(Box(Vector(-10, -0.5f), 20, 0.99f));
        auto p_blocker = new Probe("blocker", c.blocker);
        auto p_mover = new Probe("mover", Vector(5, 3.5f));
        p_mover->setAvoidCollisions();
        p_mover->setVelocity(c.velocity);

        world.update();
        EXPECT_FLOAT_EQ(p_mover->getPosition().getX(), c.expected.getX());
        EXPECT_FLOAT_EQ(p_mover->getPosition().getY(), c.expected.getY());
        // Steering keeps the object's own velocity.
        EXPECT_FLOAT_EQ(p_mover->getSpeed(), c.velocity.getMagnitude());
        // Has to come before remove(), whose deletions write to the journal.
        EXPECT_TRUE(Probe::journal.empty());
        remove({p_wall, p_blocker, p_mover});
    }
}

TEST_F(WorldManagerTest, GetAllObjects_ListsTheActiveOnesFirst) {
    auto p_a = new Probe;
    auto p_b = new Probe;
    auto p_c = new Probe;
    p_b->setActive(false);
    EXPECT_EQ(entries(world.getAllObjects()), (std::vector<Object*>{p_a, p_c}));
    // b was made before c but comes last, so being active outranks the order of creation.
    EXPECT_EQ(entries(world.getAllObjects(true)), (std::vector<Object*>{p_a, p_c, p_b}));
}

TEST_F(WorldManagerTest, Draw_GoesUpByAltitudeAndSkipsWhatIsOutOfView) {
    world.setView(Box(Vector(), 10, 10));
    struct Placement {
        const char* name;
        Vector position;
        int altitude;
        bool visible;
    };
    // a and c share altitude 3 and are drawn in the order they were made. "edge" has its position
    // past the view's right side at 10, but its box reaches back into view. "far" is dropped for
    // its place and "hidden" for its visibility, although it lies within the view.
    const Placement placements[] = {
        {"a", Vector(1, 1), 3, true},       {"b", Vector(2, 2), 0, true},
        {"c", Vector(3, 3), 3, true},       {"far", Vector(50, 50), 1, true},
        {"hidden", Vector(4, 4), 2, false}, {"edge", Vector(10.4f, 5), 4, true},
    };
    for (const Placement& p : placements) {
        auto p_o = new Probe(p.name, p.position);
        p_o->setAltitude(p.altitude);
        p_o->setVisible(p.visible);
    }
    world.draw();
    EXPECT_EQ(Probe::journal, (Journal{"b draw", "a draw", "c draw", "edge draw"}));
}

// A paused game's world: nothing moves, collides or goes, and what the
// pause holds shows the frame its animation stopped at.
TEST_F(WorldManagerTest, WhilePaused_NothingMovesCollidesOrGoes_HeldAnimationsKeepTheirFrame) {
    world.setView(Box(Vector(), 30, 30));
    Sprite sprite(2);
    sprite.addFrame(Frame(1, 1, "a"));
    sprite.addFrame(Frame(1, 1, "b"));
    // With this slowdown one round of update and draw takes a running animation from frame 0 to
    // frame 1, which the index checks below rely on.
    sprite.setSlowdown(1);
    Animation animation;
    animation.setSprite(&sprite);
    auto* p_held = new Object;
    p_held->setAnimation(animation);
    auto* p_running = new Object;
    p_running->setAnimation(animation);
    // Exempt from the pause, so its animation advances while the held one, with the same sprite,
    // stays at frame 0.
    p_running->setPausable(false);
    auto* p_mover = new Probe("mover", Vector(1, 1));
    p_mover->setVelocity(Vector(1, 0));
    new Probe("wall", Vector(2, 1));
    auto* p_doomed = new Probe("doomed", Vector(20, 20));
    world.markForDelete(p_doomed);

    // The flag lives in the GameManager singleton, which the fixture does not reset, so it must be
    // cleared again before the test ends. The checks in between use EXPECT, so a failing one still
    // reaches that line.
    GameManager::getInstance().setPaused(true);
    world.update();
    world.draw();
    EXPECT_EQ(Vector(1, 1), p_mover->getPosition());
    EXPECT_EQ(0, Probe::count("mover zv-collision mover>wall"));
    EXPECT_EQ(0, Probe::count("doomed deleted"));
    // Drawing goes on during the pause; it is the update that holds back.
    EXPECT_EQ(1, Probe::count("mover draw"));
    EXPECT_EQ(0, p_held->getAnimation().getIndex());
    EXPECT_EQ(1, p_running->getAnimation().getIndex());

    GameManager::getInstance().setPaused(false);
    world.update();
    world.draw();
    // The mark made before the pause is kept and carried out by the first update after it.
    EXPECT_EQ(1, Probe::count("doomed deleted"));
    EXPECT_EQ(1, Probe::count("mover zv-collision mover>wall"));
    EXPECT_EQ(1, p_held->getAnimation().getIndex());
}

// Boundary 100 x 50, view 20 x 10, slack half the view: the view moves only
// when the object leaves the band of 10 x 5 around the view's centre.
TEST_F(WorldManagerTest, ViewFollowing_MovesPastTheSlackAndStaysInsideTheBoundary) {
    world.setBoundary(Box(Vector(), 100, 50));
    world.setView(Box(Vector(), 20, 10));
    world.setViewSlack(Vector(0.5f, 0.5f));
    auto p_hero = new Probe("hero", Vector(10, 5));
    world.setViewFollowing(p_hero);
    struct Step {
        Vector to;
        Vector corner;
    };
    // Each step starts from the view the last one left. At first the band covers x 5 to 15, so 17
    // shifts the corner by 2 and the band to 7 to 17. Then 3 lies 4 to its left, which would put
    // the corner at -2, hence the clamp to 0. The last step would ask for (84, 41.5), but the far
    // limits are 100 - 20 = 80 and 50 - 10 = 40.
    const Step steps[] = {
        {Vector(14, 5), Vector(0, 0)},    // inside the band
        {Vector(17, 5), Vector(2, 0)},    // 2 past the right edge of the band
        {Vector(17, 9), Vector(2, 1.5f)}, // 1.5 below
        {Vector(3, 9), Vector(0, 1.5f)},  // left, clamped at 0
        {Vector(99, 49), Vector(80, 40)}, // clamped at the far edges
    };
    for (const Step& s : steps) {
        // ASSERT, because after a failed move the corners expected for the later steps would mean
        // nothing.
        ASSERT_EQ(world.moveObject(p_hero, s.to), 0);
        EXPECT_EQ(world.getView().getCorner(), s.corner)
            << world.getView().getCorner().getX() << "," << world.getView().getCorner().getY();
    }
}

TEST_F(WorldManagerTest, ViewFollowing_StopsWhenTheObjectIsDeleted) {
    auto p_hero = new Probe("hero");
    world.setViewFollowing(p_hero);
    remove({p_hero});
    // A pointer kept here would dangle, and the world would go on following a deleted object.
    EXPECT_EQ(world.getViewFollowing(), nullptr);
}

TEST_F(WorldManagerTest, SetViewSlack_WarnsOutsideZeroToOneAndStoresAnyway) {
    struct Case {
        Vector slack;
        bool warns;
    };
    // One component out of range is enough for the warning, and both ends, 0 and 1, count as
    // inside.
    const Case cases[] = {
        {Vector(-0.1f, 0.5f), true},
        {Vector(0.5f, 1.5f), true},
        {Vector(0, 1), false},
    };
    const std::string warning =
        "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]";
    for (const Case& c : cases) {
        log.clear();
        world.setViewSlack(c.slack);
        EXPECT_EQ(log.contains(warning), c.warns);
        EXPECT_EQ(world.getViewSlack(), c.slack);
    }
}

TEST_F(WorldManagerTest, ShutDown_DeletesEveryObjectAndForgetsTheMarkedOnes) {
    auto p_marked = new Probe("marked");
    new Probe("active");
    auto p_inactive = new Probe("inactive");
    p_inactive->setActive(false);
    world.markForDelete(p_marked);

    world.shutDown();
    // The marked object is still active and goes in its usual place, once: active ones in order of
    // creation, then the inactive one.
    EXPECT_EQ(Probe::journal, (Journal{"marked deleted", "active deleted", "inactive deleted"}));
    // Nothing is left to delete a second time.
    world.update();
    // Still three entries: a mark that survived the shut-down would have made this update delete a
    // freed object.
    EXPECT_EQ(Probe::journal.size(), 3u);
    // TearDown shuts the world down again, so it is given a started one.
    world.startUp();
}

} // namespace
} // namespace zv::test::world
