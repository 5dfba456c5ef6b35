/*
 * Drives the path manager by hand: a test puts walkers into the fixture's 80 by 24 world, asks for
 * paths with findPath or addPath, and calls cycle until the walkers have recorded the path events
 * that end their searches. What is then compared is the recorded events, the search each object
 * still holds, the manager's list and the log. World, manager and configuration are single shared
 * instances, so a limit or budget set in one test is put back before it ends. Searches made as
 * locals must be out of the manager's list before they leave scope.
 */
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LogManager.h"
#include "engine/text/Config.h"
#include "paths/PathsFixture.h"

namespace zv::test::paths {
namespace {

using PathManagerTest = PathsFixture;

// The fixture's SetUp has already started the manager, so this call is the second one.
TEST_F(PathManagerTest, StartUpTwice_WarnsAndRefuses) {
    EXPECT_EQ(paths.startUp(), -1);
    EXPECT_TRUE(log.contains("PathManager::startup(): Warning! PathManager already started."));
}

TEST_F(PathManagerTest, NoSearches_CycleReturnsAtOnceAndWritesNothing) {
    log.clear();
    // The level is raised after the log is cleared, so the empty text below speaks for the two
    // cycles alone, one without time and one with some.
    LogManager::getInstance().setLogLevel(30);
    paths.cycle(0);
    paths.cycle(5);
    EXPECT_EQ(log.text(), "");
}

TEST_F(PathManagerTest, RemovePath_EveryOccurrenceOrMinusOne) {
    auto* p_walker = new Walker;
    // Both searches have the same object, start and end, so removing one and keeping the other
    // shows that the list goes by address.
    PathFind a(p_walker, Cell{1, 1}, Cell{2, 2});
    PathFind b(p_walker, Cell{1, 1}, Cell{2, 2});
    EXPECT_EQ(paths.removePath(nullptr), -1);
    EXPECT_EQ(paths.removePath(&a), -1);
    paths.addPath(&a);
    paths.addPath(&b);
    // The list is now a, b, a. One removePath(&a) has to take out both entries for the count to
    // fall from 3 to 1.
    paths.addPath(&a);
    EXPECT_EQ(paths.removePath(&a), 0);
    EXPECT_EQ(paths.getPathCount(), 1);
    EXPECT_EQ(paths.removePath(&a), -1);
    EXPECT_EQ(paths.removePath(&b), 0);
}

TEST_F(PathManagerTest, FindPath_TheObjectWalksTheFoundPathAndKeepsTheEndedSearch) {
    auto* p_walker = new Walker(Vector(2, 2));
    // A position inside a cell counts as that cell: (5.2, 2.4) becomes the destination (5, 2).
    ASSERT_EQ(p_walker->findPath(Vector(5.2f, 2.4f)), 0);
    ASSERT_NE(p_walker->getPathFind(), nullptr);
    EXPECT_EQ(p_walker->getPathFind()->getDestination(), (Cell{5, 2}));

    while (p_walker->statuses.empty())
        paths.cycle(0);
    EXPECT_EQ(p_walker->statuses, (std::vector<int>{PATH_FOUND}));
    EXPECT_EQ(paths.getPathCount(), 0);
    // The path holds the start cell as well as the destination, so three steps make four nodes.
    const std::vector<Cell> way{{2, 2}, {3, 2}, {4, 2}, {5, 2}};
    EXPECT_EQ(cellsOf(p_walker->getPath()), way);
    EXPECT_TRUE(p_walker->getFollowPath());
    // The search has left the manager's list, yet the object still holds it and its path can be
    // read from there.
    ASSERT_NE(p_walker->getPathFind(), nullptr);
    EXPECT_EQ(p_walker->getPathFind()->getStatus(), PATH_FOUND);
    EXPECT_EQ(cellsOf(p_walker->getPathFind()->getPath()), way);
}

// Takes path events without passing them on to Object::eventHandler.
class Swallower : public Object {
  public:
    explicit Swallower(Vector where) { setPosition(where); }
    int eventHandler(const Event* p_e) override {
        if (p_e->getType() == PATH_EVENT) events++;
        return 1;
    }
    int events = 0;
};

// The bystander has 68 cells to go, which keeps the manager cycling after the first search has
// ended. A search still listed at that point would be called again and show up as a second event.
TEST_F(PathManagerTest, HandlerSwallowsTheEvent_TheSearchEndsOnceAndLeavesTheList) {
    struct Case {
        const char* name;
        Vector destination;
        int status;
    };
    // The world begins at x = 0, so (-5, 3) lies outside it and can't be reached.
    const Case cases[] = {{"found", Vector(6, 3), PATH_FOUND}, {"no path", Vector(-5, 3), NO_PATH}};
    for (const Case& c : cases) {
        auto* p_swallower = new Swallower(Vector(2, 3));
        auto* p_bystander = new Walker(Vector(2, 10));
        ASSERT_EQ(p_swallower->findPath(c.destination), 0) << c.name;
        p_bystander->findPath(Vector(70, 10));
        while (p_bystander->statuses.empty())
            paths.cycle(0);
        EXPECT_EQ(p_swallower->events, 1) << c.name;
        EXPECT_EQ(paths.getPathCount(), 0) << c.name;
        // The object keeps what the search found until it starts another.
        const PathFind* p_ended = p_swallower->getPathFind();
        ASSERT_NE(p_ended, nullptr) << c.name;
        EXPECT_EQ(p_ended->getStatus(), c.status) << c.name;
        // An ended search that is still being called would go on closing cells, so the count must
        // stand still over ten more cycles.
        const std::size_t closed = p_ended->getClosed().size();
        for (int i = 0; i < 10; i++)
            paths.cycle(0);
        EXPECT_EQ(p_ended->getClosed().size(), closed) << c.name;
        EXPECT_EQ(p_swallower->events, 1) << c.name;
        // The next case puts new objects on the same cells, (2, 3) and (2, 10), so this pair has
        // to be gone first. p_ended must not be used after the update.
        world.markForDelete(p_swallower);
        world.markForDelete(p_bystander);
        world.update();
    }
}

TEST_F(PathManagerTest, NoPath_LeavesTheWalkUnderWayAlone) {
    // The destination (5, 1) is at the world's right edge and its five neighbours inside the world
    // are walls, so not even a diagonal step gets in.
    draw({".S.###", "....#D", "....##"});
    auto* p_walker = new Walker(positionOf(start));
    // A walk of two nodes is already under way. The failed search reports an empty path, and if
    // the object adopted that, the node count below would drop from 2 to 0.
    p_walker->setPath(Path({Vector(0, 0), Vector(0, 2)}));
    p_walker->setFollowPath(true);
    p_walker->findPath(positionOf(destination));
    while (p_walker->statuses.empty())
        paths.cycle(0);
    EXPECT_EQ(p_walker->statuses, (std::vector<int>{NO_PATH}));
    EXPECT_TRUE(p_walker->paths[0].getNodes().empty());
    EXPECT_EQ(p_walker->getPath().getNodeCount(), 2);
    EXPECT_TRUE(p_walker->getFollowPath());
    EXPECT_EQ(p_walker->getPathFind()->getStatus(), NO_PATH);
    EXPECT_EQ(paths.getPathCount(), 0);
}

TEST_F(PathManagerTest, FindPathAgain_ReplacesTheSearchInTheManagersList) {
    auto* p_walker = new Walker(Vector(1, 1));
    p_walker->findPath(Vector(70, 20));
    p_walker->findPath(Vector(3, 1));
    EXPECT_EQ(p_walker->getPathFind()->getDestination(), (Cell{3, 1}));
    // One entry and not two: the second findPath took the first search out before adding its own.
    EXPECT_EQ(paths.getPathCount(), 1);
    // The old search is gone from the list: the next pass never calls it.
    while (p_walker->statuses.empty())
        paths.cycle(0);
    EXPECT_EQ(cellsOf(p_walker->getPath()).back(), (Cell{3, 1}));
}

// Walks to each destination in turn, starting the next search from its
// handler before the base handler adopts the path just found.
class Patroller : public Walker {
  public:
    using Walker::Walker;
    // Taken from the back, so the destination to visit first stands last.
    std::vector<Vector> next;

    int eventHandler(const Event* p_e) override {
        if (dynamic_cast<const EventPath*>(p_e) && !next.empty()) {
            // This replaces the object's search while the event of the ended one is still being
            // handled. The base handler reads the path from that event afterwards, so it has to
            // stay valid through the call.
            findPath(next.back());
            next.pop_back();
        }
        return Walker::eventHandler(p_e);
    }
};

TEST_F(PathManagerTest, SearchStartedInTheHandler_OutlivesTheOneThatEnded) {
    auto* p_patroller = new Patroller(Vector(1, 1));
    p_patroller->next = {Vector(6, 1)};
    p_patroller->findPath(Vector(3, 1));
    // The cap of 100 cycles turns a lost second search into a failed assertion instead of an
    // endless loop.
    for (int cycles = 0; cycles < 100 && p_patroller->statuses.size() < 2; cycles++)
        paths.cycle(0);
    ASSERT_EQ(p_patroller->statuses.size(), 2u);
    EXPECT_EQ(cellsOf(p_patroller->paths[1]).back(), (Cell{6, 1}));
    EXPECT_EQ(p_patroller->getPathFind()->getDestination(), (Cell{6, 1}));
    EXPECT_EQ(paths.getPathCount(), 0);
}

TEST_F(PathManagerTest, FindPath_RefusedWhileThePathManagerIsStopped) {
    paths.shutDown();
    auto* p_walker = new Walker;
    EXPECT_EQ(p_walker->findPath(Vector(3, 3)), -1);
    EXPECT_EQ(p_walker->getPathFind(), nullptr);
    EXPECT_TRUE(log.contains("PathManager not started!"));
    // TearDown shuts the manager down, so it is started again to leave the state the fixture
    // expects.
    paths.startUp();
}

// The wall beside the start is gone after the first expansion: the next
// expansion, in the next frame or the next plain call, must ask the world
// again and find the way it opened.
TEST_F(PathManagerTest, MaxPathSearches_RefusesOneMoreWithALogLine) {
    Config::getInstance().loadConfig("max_path_searches:2,");
    auto* p_a = new Walker(Vector(1, 1));
    auto* p_b = new Walker(Vector(1, 3));
    auto* p_c = new Walker(Vector(1, 5));
    EXPECT_EQ(p_a->findPath(Vector(70, 1)), 0);
    EXPECT_EQ(p_b->findPath(Vector(70, 3)), 0);
    EXPECT_EQ(p_c->findPath(Vector(70, 5)), -1);
    // A refused request leaves no search behind on the object.
    EXPECT_EQ(p_c->getPathFind(), nullptr);
    EXPECT_TRUE(log.contains("PathManager::addPath(): Warning! 2 searches under way, the most "
                             "max_path_searches allows.  Search refused."));
    // A new search of an object replaces its own: never refused.
    EXPECT_EQ(p_a->findPath(Vector(60, 1)), 0);
    EXPECT_EQ(paths.getPathCount(), 2);
    // Without this the limit of 2 would stay in the shared configuration for the tests that
    // follow.
    Config::getInstance().reset();
}

TEST_F(PathManagerTest, WallRemovedMidSearch_SeenByTheNextExpansion) {
    for (bool through_manager : {false, true}) {
        // Restarting the world clears the first round's walls and walker, and the list of reported
        // walkers is emptied along with them.
        world.shutDown();
        world.startUp();
        Walker::reported.clear();
        // The two walls fill the whole middle column, so there is no way from (0, 0) to (2, 0)
        // until one is taken out.
        draw({"S#D", ".#."});
        auto* p_walker = new Walker(positionOf(start));
        PathFind search(p_walker, start, destination);
        paths.addPath(&search);
        // Even with no time, cycle(0) makes one expansion, the same work as one cycleOnce. The
        // closed count of 1 confirms it for both rounds.
        through_manager ? paths.cycle(0) : static_cast<void>(search.cycleOnce());
        ASSERT_EQ(search.getClosed().size(), 1u);

        // Looks one cell to the right of the start, at (1, 0), and removes the wall found there.
        // The top row is then open.
        world.markForDelete(world.getCollisions(p_walker, Vector(1, 0)).begin()[0]);
        world.update();
        int status = STILL_SEARCHING;
        while (!through_manager && status == STILL_SEARCHING)
            status = search.cycleOnce();
        while (through_manager && p_walker->statuses.empty())
            paths.cycle(0);
        EXPECT_EQ(through_manager ? p_walker->statuses[0] : status, PATH_FOUND)
            << "through the manager: " << through_manager;
        // When cycleOnce is called directly, the manager still lists this local search, so it has
        // to be taken out before the search goes out of scope.
        paths.removePath(&search);
    }
}

TEST_F(PathManagerTest, DestroyedMidSearch_NothingPointsAtTheObjectOrTheTarget) {
    auto* p_walker = new Walker(Vector(1, 1));
    auto* p_chaser = new Walker(Vector(1, 5));
    auto* p_target = new Walker(Vector(60, 20));
    p_walker->findPath(Vector(70, 20));
    p_chaser->findPath(p_target->getPosition(), p_target);
    paths.cycle(0);
    ASSERT_EQ(paths.getPathCount(), 2);

    world.markForDelete(p_walker);
    world.markForDelete(p_target);
    world.update();
    EXPECT_EQ(paths.getPathCount(), 1);
    // The target is destroyed but the chaser's search goes on, so its pointer must be cleared in
    // the same update.
    EXPECT_EQ(p_chaser->getPathFind()->getTarget(), nullptr);
    // The chaser goes on to where the target stood.
    while (p_chaser->statuses.empty())
        paths.cycle(0);
    EXPECT_EQ(cellsOf(p_chaser->getPath()).back(), (Cell{60, 20}));
}

TEST_F(PathManagerTest, PathEventThatIsNoEventPath_IsAnErrorAndNotHandled) {
    auto* p_walker = new Walker;
    Event not_a_path;
    // The type says path event while the class is plain Event, so the handler can't rely on the
    // type alone before reading a status or a path.
    not_a_path.setType(PATH_EVENT);
    EXPECT_EQ(p_walker->eventHandler(&not_a_path), 0);
    EXPECT_TRUE(log.contains("Object::eventHandler(): Error! Dynamic cast to EventPath failed."));
    Event other;
    other.setType("custom");
    EXPECT_EQ(p_walker->eventHandler(&other), 0);
}

// a ends in its first call (its start is its destination); b and c each
// need three calls. b moves into a's place during the first pass and is
// passed over, so c, called once more, ends first.
TEST_F(PathManagerTest, SearchRemovedDuringAPass_TheNextMovesUpAndWaitsForTheNextPass) {
    auto* p_a = new Walker(Vector(1, 1));
    auto* p_b = new Walker(Vector(1, 5));
    auto* p_c = new Walker(Vector(1, 9));
    p_a->findPath(Vector(1, 1));
    p_b->findPath(Vector(3, 5));
    p_c->findPath(Vector(3, 9));
    paths.cycle(1000);
    // The calls run a c, then b c, b c, and b: c has its third call in the third pass, b in the
    // fourth.
    EXPECT_EQ(Walker::reported, (std::vector<Object*>{p_a, p_c, p_b}));
}

TEST_F(PathManagerTest, LongSearch_SpreadOverSeveralCyclesWithinTheBudget) {
    // A walled-in destination on a large world: every open cell is expanded.
    world.setBoundary(Box(Vector(0, 0), 400, 200));
    // Eight walls close the ring round (390, 190), diagonals included, and leave the destination
    // cell itself free.
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            if (dx != 0 || dy != 0) new Wall(Vector(390 + dx, 190 + dy));
    auto* p_walker = new Walker(Vector(2, 2));
    p_walker->findPath(Vector(390, 190));
    int cycles = 0;
    while (p_walker->statuses.empty()) {
        paths.cycle(1);
        cycles++;
    }
    EXPECT_GT(cycles, 1);
    EXPECT_EQ(p_walker->statuses, (std::vector<int>{NO_PATH}));
}

TEST_F(PathManagerTest, ExpansionBudget_EachCycleExpandsThatManyWhateverTheTime) {
    world.setBoundary(Box(Vector(0, 0), 400, 200));
    auto* p_walker = new Walker(Vector(2, 2));
    p_walker->findPath(Vector(390, 190));
    const PathFind* p_search = p_walker->getPathFind();
    paths.setExpansionBudget(100);
    // Time enough for the whole search, and none at all: the same work.
    paths.cycle(100000);
    // The destination is 388 columns away and an expansion reaches one cell further at most, so
    // 200 expansions can't end the search before both counts are read.
    const std::size_t after_one = p_search->getClosed().size();
    paths.cycle(-1);
    const std::size_t after_two = p_search->getClosed().size();
    // The manager is shared, so the budget of 100 must not stay set.
    paths.setExpansionBudget(0);
    EXPECT_TRUE(p_walker->statuses.empty());
    EXPECT_EQ(after_one, 100u);
    EXPECT_EQ(after_two, 200u);
}

TEST_F(PathManagerTest, ThousandsOfSearches_EveryOneEndsOnce) {
    // Walls stand on even rows in every third column from 10 to 67, which leaves the odd rows open
    // from side to side.
    for (int y = 0; y < 24; y += 2)
        for (int x = 10; x < 70; x += 3)
            new Wall(Vector(x, y));
    std::vector<Walker*> walkers;
    for (int i = 0; i < 2000; i++) {
        auto* p_walker = new Walker(Vector(i % 80, (i / 80) % 24));
        // Walkers pass through each other; the walls stay in the way.
        p_walker->setSolidness(SPECTRAL);
        // Some destinations fall on a wall, such as (10, 2) for the walker at (7, 0). That is why
        // the end counts the events and doesn't ask for PATH_FOUND.
        p_walker->findPath(Vector((i + 3) % 80, (i / 80 + 2) % 24));
        walkers.push_back(p_walker);
    }
    while (paths.getPathCount() > 0)
        paths.cycle(1);
    for (const Walker* p_walker : walkers)
        EXPECT_EQ(p_walker->statuses.size(), 1u);
}

} // namespace
} // namespace zv::test::paths
