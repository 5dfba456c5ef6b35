// The search keeps its open cells in a heap and its closed cells as flags.
// These tests hold it to the plain form it replaces: an open list in the
// order cells were reached, scanned from the end for the smallest f, and a
// closed list searched cell by cell. Same expansion order, same answers,
// same paths, on random grids.

#include <cstdlib>
#include <vector>

#include "engine/core/Random.h"
#include "engine/paths/OpenList.h"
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
// is sometimes two cells wide, and now and then a target. Every other search
// runs as in one frame of the path manager: one world epoch throughout, so
// it reuses what it learnt about blocked cells.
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
        const unsigned frame_epoch = PathFind::newWorldEpoch();
        int status = STILL_SEARCHING;
        while (status == STILL_SEARCHING) {
            status = seed % 2 ? search.cycleOnce(frame_epoch) : search.cycleOnce();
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

} // namespace
} // namespace zv::test::paths
