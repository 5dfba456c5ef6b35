// The search keeps its open cells in a heap and its closed cells as flags.
// These tests hold it to the plain form it replaces: an open list in the
// order cells were reached, scanned from the end for the smallest f, and a
// closed list searched cell by cell. Same expansion order, same answers,
// same paths, on random grids.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/paths/detail/OpenList.h"
#include "paths/PathsFixture.h"

namespace zv::test::paths {
namespace {

// The open list as a list in the order of reaching.
class LinearOpenList {
  public:
    void push(int cell, float f) { entries.push_back({cell, f}); }
    void lower(int cell, float f) { find(cell)->f = f; }
    bool contains(int cell) { return find(cell) != entries.end(); }
    bool isEmpty() const { return entries.empty(); }
    // From the end to the beginning, a cell wins only with a strictly smaller f.
    int pop() {
        auto best = entries.end();
        for (auto it = entries.end(); it != entries.begin();) {
            --it;
            if (best == entries.end() || it->f < best->f) best = it;
        }
        const int cell = best->cell;
        entries.erase(best);
        return cell;
    }

  private:
    struct Entry {
        int cell;
        float f;
    };
    std::vector<Entry>::iterator find(int cell) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->cell == cell) return it;
        return entries.end();
    }
    std::vector<Entry> entries;
};

// f values from a small set, so that ties are common.
float randomF() {
    return static_cast<float>(randomValue() % 8) * 0.5f;
}

TEST(OpenListEquivalence, RandomOperationsPickTheSameCellsAsTheLinearList) {
    constexpr int CELLS = 64;
    for (unsigned seed = 1; seed <= 50; seed++) {
        std::srand(seed);
        OpenList heap(CELLS);
        LinearOpenList linear;
        std::vector<float> f(CELLS);
        for (int operation = 0; operation < 2000; operation++) {
            const int cell = randomValue() % CELLS;
            const int choice = randomValue() % 3;
            if (choice == 0 && !heap.isEmpty()) {
                ASSERT_EQ(heap.pop(), linear.pop()) << "seed " << seed << " op " << operation;
            } else if (!heap.contains(cell)) {
                ASSERT_FALSE(linear.contains(cell));
                f[cell] = randomF();
                heap.push(cell, f[cell]);
                linear.push(cell, f[cell]);
            } else {
                // Only ever lowered, or kept, as a search does.
                f[cell] -= static_cast<float>(randomValue() % 2) * 0.5f;
                heap.lower(cell, f[cell]);
                linear.lower(cell, f[cell]);
            }
        }
        while (!heap.isEmpty())
            ASSERT_EQ(heap.pop(), linear.pop()) << "seed " << seed;
        EXPECT_TRUE(linear.isEmpty());
        EXPECT_EQ(heap.pop(), -1);
    }
}

Cell randomCell(int columns, int rows) {
    return Cell{randomValue() % columns, randomValue() % rows};
}

using SearchEquivalence = PathsFixture;

// Walls, some as long bars and some SOFT (which never block), a mover that
// is sometimes two cells wide, and now and then a target. The search reads
// blocked cells from the shared occupancy grid, the reference asks the world
// at every step.
TEST_F(SearchEquivalence, RandomGridsExpandInTheSameOrderAndFindTheSamePaths) {
    constexpr int COLUMNS = 24;
    constexpr int ROWS = 14;
    int found_count = 0;
    for (unsigned seed = 1; seed <= 60; seed++) {
        std::srand(seed);
        world.shutDown();
        world.startUp();
        world.setBoundary(Box(Vector(0, 0), COLUMNS, ROWS));
        const int wall_count = 20 + randomValue() % 80;
        for (int i = 0; i < wall_count; i++) {
            auto p_wall = new Wall(positionOf(randomCell(COLUMNS, ROWS)));
            if (randomValue() % 5 == 0) p_wall->setBox(Box(Vector(-0.5f, -0.5f), 3.99f, 0.99f));
            if (randomValue() % 7 == 0) p_wall->setSolidness(SOFT);
        }
        const Cell from = randomCell(COLUMNS, ROWS);
        const Cell to = randomCell(COLUMNS, ROWS);
        auto p_mover = new Wall(positionOf(from));
        if (seed % 4 == 0) p_mover->setBox(Box(Vector(-0.5f, -0.5f), 1.99f, 0.99f));
        Object* p_target = seed % 3 == 0 ? new Wall(positionOf(to)) : nullptr;

        PathFind search(p_mover, from, to, p_target);
        LinearSearch reference(p_mover, from, to, p_target, COLUMNS, ROWS);
        int status = STILL_SEARCHING;
        while (status == STILL_SEARCHING) {
            status = search.cycleOnce();
            ASSERT_EQ(status, reference.cycleOnce()) << "seed " << seed;
        }
        EXPECT_EQ(search.getClosed(), reference.closed) << "seed " << seed;
        EXPECT_EQ(cellsOf(search.getPath()), reference.path()) << "seed " << seed;
        if (status == PATH_FOUND) found_count++;
    }
    // Both kinds of ending were compared.
    EXPECT_GT(found_count, 10);
    EXPECT_LT(found_count, 60);
}

// Runs the search and the reference side by side to their end, calling
// change(step) before each step; both see the same world.
template <typename Change>
void expectSameSearch(PathFind& search, LinearSearch& reference, const std::string& name,
                      Change change) {
    int status = STILL_SEARCHING;
    for (int step = 0; status == STILL_SEARCHING; step++) {
        change(step);
        status = search.cycleOnce();
        ASSERT_EQ(status, reference.cycleOnce()) << name << " step " << step;
    }
    EXPECT_EQ(search.getClosed(), reference.closed) << name;
    EXPECT_EQ(cellsOf(search.getPath()), reference.path()) << name;
}

// The shared occupancy grid stands in for the collision query: boxes that
// are fractional, offset, empty, inside out, exactly a cell or a whole row
// wide; SOFT and SPECTRAL objects among the HARD ones; a HARD mover of
// several shapes, older than all of them; targets of every solidness.
TEST_F(SearchEquivalence, OddObjects_SameExpansionsAsTheCollisionQuery) {
    constexpr int COLUMNS = 20;
    constexpr int ROWS = 12;
    const Box boxes[] = {
        Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f), Box(Vector(-1.3f, 0.2f), 2.7f, 0.4f),
        Box(Vector(0.5f, 0.5f), -1.5f, 2),       Box(Vector(0, 0), 0, 0),
        Box(Vector(-0.5f, -0.5f), 1, 1),         Box(Vector(-3, -0.25f), 7, 0.1f),
        Box(Vector(-40, 0.3f), 100, 0.2f),
    };
    const Box mover_boxes[] = {
        Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f), Box(Vector(-0.5f, -0.5f), 1.99f, 0.99f),
        Box(Vector(0.2f, 0.2f), 0.5f, 0.5f),     Box(Vector(-0.5f, -0.5f), 1, 1),
        Box(Vector(0.4f, 0.4f), -0.8f, -0.8f),
    };
    const Solidness solidness[] = {HARD, HARD, HARD, SOFT, SPECTRAL};
    for (unsigned seed = 1; seed <= 80; seed++) {
        std::srand(seed);
        world.shutDown();
        world.startUp();
        world.setBoundary(Box(Vector(0, 0), COLUMNS, ROWS));
        const Cell from = randomCell(COLUMNS, ROWS);
        const Cell to = randomCell(COLUMNS, ROWS);
        // Made first, the mover is the first HARD object where it stands.
        auto p_mover = new Wall(positionOf(from));
        p_mover->setBox(mover_boxes[seed % 5]);
        const int count = 15 + randomValue() % 40;
        for (int i = 0; i < count; i++) {
            const Cell at = randomCell(COLUMNS, ROWS);
            // Some off the cell centres.
            const float shift = static_cast<float>(randomValue() % 4) * 0.25f;
            auto p_o = new Wall(Vector(static_cast<float>(at.x) + shift, static_cast<float>(at.y)));
            const int kind = randomValue() % 20;
            p_o->setBox(boxes[kind < 7 ? kind : 0]);
            p_o->setSolidness(solidness[randomValue() % 5]);
        }
        Object* p_target = nullptr;
        if (seed % 3 == 0) {
            p_target = new Wall(positionOf(to));
            p_target->setSolidness(solidness[seed % 5]);
        }
        PathFind search(p_mover, from, to, p_target);
        LinearSearch reference(p_mover, from, to, p_target, COLUMNS, ROWS);
        expectSameSearch(search, reference, "seed " + std::to_string(seed), [](int) {});
    }
}

// Walls move, turn SOFT and back, come and go, and the mover changes its
// box while the search runs: each step sees the world as it is then.
TEST_F(SearchEquivalence, WorldChangingMidSearch_SameExpansions) {
    constexpr int COLUMNS = 20;
    constexpr int ROWS = 12;
    for (unsigned seed = 1; seed <= 40; seed++) {
        std::srand(seed);
        world.shutDown();
        world.startUp();
        world.setBoundary(Box(Vector(0, 0), COLUMNS, ROWS));
        std::vector<Object*> walls;
        for (int i = 0; i < 60; i++)
            walls.push_back(new Wall(positionOf(randomCell(COLUMNS, ROWS))));
        const Cell from = randomCell(COLUMNS, ROWS);
        const Cell to = randomCell(COLUMNS, ROWS);
        auto p_mover = new Walker(positionOf(from));
        PathFind search(p_mover, from, to);
        LinearSearch reference(p_mover, from, to, nullptr, COLUMNS, ROWS);
        expectSameSearch(search, reference, "seed " + std::to_string(seed), [&](int step) {
            Object* p_wall = walls[randomValue() % walls.size()];
            switch (step % 5) {
            case 0:
                p_wall->setPosition(positionOf(randomCell(COLUMNS, ROWS)));
                break;
            case 1:
                p_wall->setSolidness(p_wall->getSolidness() == HARD ? SOFT : HARD);
                break;
            case 2:
                p_mover->setBox(step % 2 ? Box(Vector(-0.5f, -0.5f), 1.99f, 0.99f)
                                         : Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
                break;
            case 3:
                walls.push_back(new Wall(positionOf(randomCell(COLUMNS, ROWS))));
                break;
            default:
                break;
            }
        });
    }
}

} // namespace
} // namespace zv::test::paths
