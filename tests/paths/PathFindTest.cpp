/*
 * These tests build a small world, run a path search in it and compare the status, the path and
 * the closed cells with values worked out by hand. Most step a PathFind directly, with cycleOnce
 * or runToEnd; the edge-target cases go through the mover's findPath and the paths manager
 * instead. Where a test loops over cases, it clears the log or restarts the world first, so that
 * one case cannot affect the next.
 */
#include <vector>

#include "paths/PathsFixture.h"

namespace zv::test::paths {
namespace {

using PathFindTest = PathsFixture;

// A single step is enough because the start is the first cell taken, and it already is the
// destination.
TEST_F(PathFindTest, StartEqualToDestination_FoundAtOnceWithTheSingleCell) {
    auto* p_walker = new Walker(Vector(5, 5));
    PathFind search(p_walker, Cell{5, 5}, Cell{5, 5});
    EXPECT_EQ(search.cycleOnce(), PATH_FOUND);
    EXPECT_EQ(cellsOf(search.getPath()), (std::vector<Cell>{{5, 5}}));
    EXPECT_EQ(search.getPath().getIndex(), 0);
}

// Worked by the rules of LinearSearch, (3, 3) is expanded first with f 4.58 and reaches (4, 3) at
// cost 2.41. Then (3, 2), with f 4.61, reaches it at the same cost and becomes its parent, which
// is why the path runs through (3, 2).
TEST_F(PathFindTest, OpenGround_StraightAndDiagonalStepsToTheDestination) {
    auto* p_walker = new Walker;
    PathFind search(p_walker, Cell{2, 2}, Cell{6, 4});
    ASSERT_EQ(runToEnd(search), PATH_FOUND);
    // One of the cheapest ways (two straight steps, two diagonal): the one
    // the order of reaching picks among equal costs.
    EXPECT_EQ(cellsOf(search.getPath()),
              (std::vector<Cell>{{2, 2}, {3, 2}, {4, 3}, {5, 4}, {6, 4}}));
}

TEST_F(PathFindTest, EnclosedDestination_ExpandsEveryReachableCellThenNoPath) {
    draw({"..........", ".S...###..", ".....#D#..", ".....###..", ".........."});
    auto* p_walker = new Walker(positionOf(start));
    PathFind search(p_walker, start, destination);
    // NO_PATH comes only when the open cells run out, so the closed count shows how far the search
    // spread.
    EXPECT_EQ(runToEnd(search), NO_PATH);
    // 50 cells, 9 of them walled in or walls.
    EXPECT_EQ(search.getClosed().size(), 41u);
    EXPECT_TRUE(search.getPath().getNodes().empty());
}

TEST_F(PathFindTest, Diagonals_NotBetweenTwoBlockedSidesButPastOne) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        std::vector<Cell> path;
    };
    // In the first grid both sides of the step from (1, 1) to (2, 2) are walls. Each step of the
    // way round has one free side, so three diagonals are allowed.
    const Case cases[] = {
        // Two walls touching at a corner: the way goes round them.
        {"corner-touching walls",
         {"....", ".S#.", ".#D.", "...."},
         {{1, 1}, {2, 0}, {3, 1}, {2, 2}}},
        // One wall at one side of the diagonal: the diagonal is taken.
        {"one side blocked", {"....", ".S#.", "..D.", "...."}, {{1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        world.shutDown();
        world.startUp();
        draw(c.grid);
        auto* p_walker = new Walker(positionOf(start));
        PathFind search(p_walker, start, destination);
        EXPECT_EQ(runToEnd(search), PATH_FOUND) << c.name;
        EXPECT_EQ(cellsOf(search.getPath()), c.path) << c.name;
    }
}

TEST_F(PathFindTest, Target_EndsTheSearchOnTheFirstCellThatTouchesIt) {
    auto* p_walker = new Walker(Vector(1, 2));
    // Two cells wide: placed one cell before the destination, it touches
    // the target standing there.
    auto* p_target = new Walker(Vector(8, 2));
    // The box spans x from 6.5 to 8.49, so it reaches into column 7 but not column 6.
    p_target->setBox(Box(Vector(-1.5f, -0.5f), 1.99f, 0.99f));
    PathFind search(p_walker, Cell{1, 2}, Cell{8, 2}, p_target);
    ASSERT_EQ(runToEnd(search), PATH_FOUND);
    const std::vector<Cell> path = cellsOf(search.getPath());
    EXPECT_EQ(path.back(), (Cell{7, 2}));
    // The search moves its own destination to the cell where it stopped, so the path's end and
    // getDestination agree.
    EXPECT_EQ(search.getDestination(), (Cell{7, 2}));
}

// The target stands on or past the edge: the mover stops on the last cell
// of the grid that touches it.
TEST_F(PathFindTest, TargetBeyondTheEdge_ReachedFromTheCellThatTouchesIt) {
    struct Case {
        const char* name;
        Box boundary;
        Vector target_at;
        Box target_box;
        Cell end;
    };
    // In the first case the columns end at 7 and the target's box starts at x = 7, within reach of
    // a mover there. In the last, the box starts at y = 4, the bottom row.
    const Case cases[] = {
        {"8 x 5, one column past the edge", Box(Vector(0, 0), 8, 5), Vector(8, 2),
         Box(Vector(-1, -0.5f), 1.99f, 0.99f), Cell{7, 2}},
        {"80 columns, target at x = 80", Box(Vector(0, 0), 80, 24), Vector(80, 2),
         Box(Vector(-1, -0.5f), 1.99f, 0.99f), Cell{79, 2}},
        {"below the bottom edge", Box(Vector(0, 0), 8, 5), Vector(3, 6),
         Box(Vector(-0.5f, -2), 0.99f, 2.5f), Cell{3, 4}},
    };
    for (const Case& c : cases) {
        world.shutDown();
        world.startUp();
        world.setBoundary(c.boundary);
        log.clear();
        auto* p_mover = new Walker(Vector(1, 2));
        p_mover->setSolidness(SPECTRAL);
        auto* p_target = new Walker(c.target_at);
        p_target->setBox(c.target_box);
        ASSERT_EQ(p_mover->findPath(c.target_at, p_target), 0) << c.name;
        // The result arrives through the mover's statuses, so the manager is cycled until one is
        // recorded.
        while (p_mover->statuses.empty())
            paths.cycle(0);
        EXPECT_EQ(p_mover->statuses, std::vector<int>{PATH_FOUND}) << c.name;
        EXPECT_EQ(cellsOf(p_mover->paths[0]).back(), c.end) << c.name;
        EXPECT_FALSE(log.mentions("outside the")) << c.name;
    }
}

TEST_F(PathFindTest, TargetBeyondTheEdgeGone_NoPathAtOnce) {
    world.setBoundary(Box(Vector(0, 0), 8, 5));
    auto* p_mover = new Walker(Vector(1, 2));
    auto* p_target = new Walker(Vector(12, 2));
    PathFind search(p_mover, Cell{1, 2}, Cell{12, 2}, p_target);
    EXPECT_EQ(search.cycleOnce(), STILL_SEARCHING);
    // Without the target, a destination outside the grid can no longer be reached. The next step
    // gives up without closing another cell, leaving just the start closed.
    search.forgetTarget();
    EXPECT_EQ(search.cycleOnce(), NO_PATH);
    EXPECT_EQ(search.getClosed().size(), 1u);
}

TEST_F(PathFindTest, HardObjectOnTheDestination_DoesNotBlockIt) {
    draw({"S...D"});
    auto* p_walker = new Walker(positionOf(start));
    // This wall's box holds the destination point, which exempts it from blocking.
    new Wall(positionOf(destination));
    PathFind search(p_walker, start, destination);
    EXPECT_EQ(runToEnd(search), PATH_FOUND);
    EXPECT_EQ(cellsOf(search.getPath()).size(), 5u);
}

TEST_F(PathFindTest, MoverWiderThanTheCorridor_FindsNoPath) {
    draw({"#######", "S.....D", "#######"});
    auto* p_walker = new Walker(positionOf(start));
    // Centred on row 1, the box spans y from 0 to 1.99 and overlaps the walls of rows 0 and 2, so
    // no step along the corridor is free.
    p_walker->setBox(Box(Vector(-0.5f, -1.0f), 0.99f, 1.99f));
    PathFind search(p_walker, start, destination);
    EXPECT_EQ(runToEnd(search), NO_PATH);
}

TEST_F(PathFindTest, CellsOutsideTheGrid_NoPathWithAWarning) {
    struct Case {
        Cell from;
        Cell to;
    };
    // Column 80 and row 24 are each one past the last. The final pair has equal start and
    // destination, yet being outside still rules out a path.
    const Case cases[] = {
        {{1, 1}, {80, 5}}, {{1, 1}, {-1, 5}}, {{1, 24}, {1, 1}}, {{-3, -3}, {-3, -3}}};
    for (const Case& c : cases) {
        log.clear();
        auto* p_walker = new Walker;
        PathFind search(p_walker, c.from, c.to);
        EXPECT_EQ(search.cycleOnce(), NO_PATH);
        // Asking again after the end must give the same answer.
        EXPECT_EQ(search.cycleOnce(), NO_PATH);
        EXPECT_TRUE(search.getClosed().empty());
        EXPECT_TRUE(log.mentions("PathFind::PathFind(): Warning! Cell ("));
        EXPECT_TRUE(log.mentions(") outside the 80 x 24 grid."));
    }
}

TEST_F(PathFindTest, NoGrid_NodeGraphNotAllocatedAndNoPath) {
    // No columns, less than one whole column, a negative width, and 1e18 cells, too many to
    // allocate.
    const Box no_grids[] = {Box(Vector(0, 0), 0, 0), Box(Vector(0, 0), 0.5f, 10),
                            Box(Vector(0, 0), -4, 4), Box(Vector(0, 0), 1e9f, 1e9f)};
    for (const Box& boundary : no_grids) {
        log.clear();
        world.setBoundary(boundary);
        auto* p_walker = new Walker(Vector(0, 0));
        PathFind search(p_walker, Cell{0, 0}, Cell{0, 0});
        EXPECT_EQ(search.cycleOnce(), NO_PATH);
        EXPECT_TRUE(
            log.contains("PathFind::cycleOnce(): node graph not allocated.  Cannot find path."));
    }
}

TEST_F(PathFindTest, BoundaryChangingMidSearch_TheSearchKeepsItsGrid) {
    world.setBoundary(Box(Vector(0, 0), 10, 5));
    auto* p_walker = new Walker(Vector(1, 1));
    PathFind search(p_walker, Cell{1, 1}, Cell{8, 3});
    search.cycleOnce();
    world.setBoundary(Box(Vector(0, 0), 200, 100));
    EXPECT_EQ(runToEnd(search), PATH_FOUND);
    // The destination (8, 3) lies outside this 2 x 2 boundary, so the path must not depend on the
    // world's current size.
    world.setBoundary(Box(Vector(0, 0), 2, 2));
    EXPECT_EQ(cellsOf(search.getPath()).back(), (Cell{8, 3}));
    EXPECT_EQ(search.getColumns(), 10);
    EXPECT_EQ(search.getRows(), 5);
}

TEST_F(PathFindTest, CellOf_NearestWholeNumbersAndFarValuesStayOutside) {
    EXPECT_EQ(cellOf(Vector(3.4f, 3.6f)), (Cell{3, 4}));
    // Rounding must go to the nearest number: cutting off the fraction would turn -0.6 into 0 and
    // bring an outside point into the grid.
    EXPECT_EQ(cellOf(Vector(-0.4f, -0.6f)), (Cell{0, -1}));
    // 1e30 does not fit an int and a bare cast would be undefined, so the result has to keep its
    // sign and stay far from real cells.
    EXPECT_LT(cellOf(Vector(-1e30f, 0)).x, 0);
    EXPECT_GT(cellOf(Vector(1e30f, 0)).x, 1000000);
}

} // namespace
} // namespace zv::test::paths
