// The search keeps its open cells in a heap and its closed cells as flags.
// These tests hold it to the plain form it replaces: an open list in the
// order cells were reached, scanned from the end for the smallest f, and a
// closed list searched cell by cell. Same expansion order, same answers,
// same paths, on random grids.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Random.h"
#include "engine/paths/OpenList.h"
#include "engine/world/ObjectList.h"
#include "engine/world/WorldGeometry.h"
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

// The search with linear lists, written out step by step.
struct ReferenceSearch {
    struct Node {
        float g = 0;
        float f = 0;
        Cell parent;
    };

    ReferenceSearch(Object* p_object, Cell start, Cell destination, Object* p_target, int columns,
                    int rows)
        : p_object(p_object), p_target(p_target), start(start), destination(destination),
          columns(columns), rows(rows), nodes(columns * rows) {}

    Node& node(Cell c) { return nodes[c.y * columns + c.x]; }
    bool inGrid(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; }
    bool isClosed(Cell c) const {
        for (const Cell& closed_cell : closed)
            if (closed_cell == c) return true;
        return false;
    }
    int openIndex(Cell c) const {
        for (size_t i = 0; i < open.size(); i++)
            if (open[i] == c) return static_cast<int>(i);
        return -1;
    }
    bool blocked(Cell c) const {
        const ObjectList collisions = WorldManager::getInstance().getCollisions(p_object, at(c));
        for (const Object* p_o : collisions)
            if (p_o->getSolidness() == HARD)
                return !boxContainsPoint(getWorldBox(p_o), at(destination));
        return false;
    }

    int cycleOnce() {
        Cell current = start;
        if (!open.empty()) {
            float best_f = 0;
            for (int i = static_cast<int>(open.size()) - 1; i >= 0; i--) {
                if (i == static_cast<int>(open.size()) - 1 || node(open[i]).f < best_f) {
                    best_f = node(open[i]).f;
                    current = open[i];
                }
            }
        }
        const int index = openIndex(current);
        if (index >= 0) open.erase(open.begin() + index);
        closed.push_back(current);
        if (current == destination) found = true;
        if (p_target && boxesIntersect(getWorldBox(p_object, at(current)),
                                       getWorldBox(p_target, at(destination)))) {
            found = true;
            destination = current;
        }
        if (found) return PATH_FOUND;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                if (dx == 0 && dy == 0) continue;
                const Cell n{current.x + dx, current.y + dy};
                if (!inGrid(n) || isClosed(n) || blocked(n)) continue;
                if (dx != 0 && dy != 0 && blocked(Cell{current.x + dx, current.y}) &&
                    blocked(Cell{current.x, current.y + dy}))
                    continue;
                const float tentative =
                    std::sqrt(static_cast<float>(dx * dx + dy * dy)) + node(current).g;
                if (openIndex(n) >= 0) {
                    if (tentative > node(n).g) continue;
                } else {
                    open.push_back(n);
                }
                node(n).parent = current;
                node(n).g = tentative;
                const float ex = static_cast<float>(n.x - destination.x);
                const float ey = static_cast<float>(n.y - destination.y);
                node(n).f = tentative + std::sqrt(ex * ex + ey * ey);
            }
        }
        return open.empty() ? NO_PATH : STILL_SEARCHING;
    }

    std::vector<Cell> path() {
        std::vector<Cell> cells;
        if (!found) return cells;
        for (Cell c = destination; c != start; c = node(c).parent)
            cells.insert(cells.begin(), c);
        cells.insert(cells.begin(), start);
        return cells;
    }

    Object* p_object;
    Object* p_target;
    Cell start;
    Cell destination;
    int columns;
    int rows;
    std::vector<Node> nodes;
    std::vector<Cell> open;
    std::vector<Cell> closed;
    bool found = false;
};

Cell randomCell(int columns, int rows) {
    return Cell{randomValue() % columns, randomValue() % rows};
}

using SearchEquivalence = PathsFixture;

// Walls, some as long bars and some SOFT (which never block), a mover that
// is sometimes two cells wide, and now and then a target.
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
            auto p_wall = new Wall(at(randomCell(COLUMNS, ROWS)));
            if (randomValue() % 5 == 0) p_wall->setBox(Box(Vector(-0.5f, -0.5f), 3.99f, 0.99f));
            if (randomValue() % 7 == 0) p_wall->setSolidness(SOFT);
        }
        const Cell from = randomCell(COLUMNS, ROWS);
        const Cell to = randomCell(COLUMNS, ROWS);
        auto p_mover = new Wall(at(from));
        if (seed % 4 == 0) p_mover->setBox(Box(Vector(-0.5f, -0.5f), 1.99f, 0.99f));
        Object* p_target = seed % 3 == 0 ? new Wall(at(to)) : nullptr;

        PathFind search(p_mover, from, to, p_target);
        ReferenceSearch reference(p_mover, from, to, p_target, COLUMNS, ROWS);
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

} // namespace
} // namespace zv::test::paths
