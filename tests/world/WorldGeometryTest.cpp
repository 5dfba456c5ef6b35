/*
 * Checks the world geometry helpers against hand-computed boxes, view shifts and collision
 * normals. The fixture starts the world manager singleton before a test and shuts it down
 * afterwards, which also deletes the objects the test made. No world update is run here, so a
 * velocity only feeds getNormal and moves nothing. The PrintTo overloads give GoogleTest text for
 * failed comparisons of vectors and boxes.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "engine/world/Object.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"

namespace zv {
// Readable failure messages; internal so other test files may print their own way.
static void PrintTo(const Vector& v, std::ostream* os) {
    *os << "(" << v.getX() << ", " << v.getY() << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads have to stand in the
// namespace of Vector and Box.
static void PrintTo(const Box& b, std::ostream* os) {
    *os << "corner ";
    PrintTo(b.getCorner(), os);
    *os << " extents " << b.getHorizontal() << " x " << b.getVertical();
}
} // namespace zv

namespace {

using zv::Box;
using zv::Object;
using zv::Vector;
using zv::WorldManager;

class WorldGeometry : public ::testing::Test {
  protected:
    // A failed start-up is fatal, so GoogleTest skips the test body but still calls TearDown.
    void SetUp() override { ASSERT_EQ(WorldManager::getInstance().startUp(), 0); }
    void TearDown() override { WorldManager::getInstance().shutDown(); }

    // An object in the world with the default box; deleted at shut-down.
    static Object* makeObject(Vector position, Vector velocity = Vector()) {
        auto* p_o = new Object;
        p_o->setPosition(position);
        p_o->setVelocity(velocity);
        return p_o;
    }

    // Level 1, so the start-up facts and the getNormal note are written.
    zv::test::LogCapture log{1};
};

TEST_F(WorldGeometry, WorldBoxIsTheBoxMovedByThePosition) {
    Object* p_o = makeObject(Vector(10, 4));
    // The default box has its corner at (-0.5, -0.5), so position (10, 4) gives (9.5, 3.5).
    EXPECT_EQ(zv::getWorldBox(p_o), Box(Vector(9.5f, 3.5f), 0.99f, 0.99f));

    p_o->setBox(Box(Vector(-1, -2), 3, 4));
    EXPECT_EQ(zv::getWorldBox(p_o), Box(Vector(9, 2), 3, 4));
    EXPECT_EQ(zv::getWorldBox(p_o, Vector(0, 0)), p_o->getBox());
    // The given position replaces the object's own: (-5, 7) plus the box corner (-1, -2) is (-6,
    // 5).
    EXPECT_EQ(zv::getWorldBox(p_o, Vector(-5, 7)), Box(Vector(-6, 5), 3, 4));
}

TEST_F(WorldGeometry, ViewConversionsShiftByTheViewCornerAndRoundTrip) {
    WorldManager::getInstance().setView(Box(Vector(10, 5), 80, 24));
    EXPECT_EQ(zv::worldToView(Vector(15, 7)), Vector(5, 2));
    EXPECT_EQ(zv::viewToWorld(Vector(5, 2)), Vector(15, 7));

    // Two points lie outside the view, since the conversion must shift without clamping. The
    // fractions are exact in binary, so the round trip loses nothing.
    const Vector world_points[] = {Vector(0, 0), Vector(10, 5), Vector(-3.25f, 100.5f),
                                   Vector(89, 28)};
    for (Vector world : world_points)
        EXPECT_EQ(zv::viewToWorld(zv::worldToView(world)), world);
}

TEST_F(WorldGeometry, NormalPointsFromTheObstacleFaceTowardsTheMover) {
    struct Case {
        const char* name;
        Vector mover_position;
        Vector velocity;
        // From (5, 3) a velocity of (0, 1) leads to (5, 4), straight above the obstacle, hence (0,
        // -1). From (3, 3) the diagonal step ends at (4, 4) and gives (-1, -1), so a normal need
        // not have unit length.
        Vector normal;
    };
    // The obstacle stands at (5, 5); every mover ends its step touching it.
    const Case cases[] = {
        {"above, moving down", Vector(5, 3), Vector(0, 1), Vector(0, -1)},
        {"below, moving up", Vector(5, 7), Vector(0, -1), Vector(0, 1)},
        {"left, moving right", Vector(3, 5), Vector(1, 0), Vector(-1, 0)},
        {"right, moving left", Vector(7, 5), Vector(-1, 0), Vector(1, 0)},
        {"up-left, moving diagonally", Vector(3, 3), Vector(1, 1), Vector(-1, -1)},
        {"down-right, moving diagonally", Vector(7, 7), Vector(-1, -1), Vector(1, 1)},
        // Touches both the upper and the upper-left neighbour: the edge wins.
        {"above, off-centre to the left", Vector(4.5f, 3), Vector(0, 1), Vector(0, -1)},
    };
    Object* p_obstacle = makeObject(Vector(5, 5));
    for (const Case& c : cases) {
        Object* p_mover = makeObject(c.mover_position, c.velocity);
        EXPECT_EQ(zv::getNormal(p_mover, p_obstacle), c.normal) << c.name;
    }
    // This line accompanies the (0, 0) fallback, so its absence shows that a contact was found for
    // every mover.
    EXPECT_FALSE(log.mentions("No collision detected"));
}

TEST_F(WorldGeometry, NormalOfFarAwayMoverIsZeroAndLogged) {
    Object* p_obstacle = makeObject(Vector(5, 5));
    Object* p_mover = makeObject(Vector(50, 50), Vector(1, 0));
    EXPECT_EQ(zv::getNormal(p_mover, p_obstacle), Vector(0, 0));
    EXPECT_EQ(log.count("getNormal(): No collision detected. Returning (0,0)."), 1);
}

} // namespace
