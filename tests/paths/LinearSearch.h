/*
 * A call to cycleOnce closes one cell, ends the search if that cell is the destination or touches
 * the target, and otherwise opens or improves its neighbours. The nodes array carries costs and
 * parents from call to call, and path() walks the parents back once found is set. Callers repeat
 * cycleOnce only while it returns STILL_SEARCHING, since with an empty open list it would take the
 * start again.
 */
#pragma once
// A path search as plain lists: the open list in the order cells were
// reached, scanned from its end for the smallest f, and the closed list
// searched cell by cell. The engine's PathFind must expand the same cells in
// the same order; the equivalence test holds it to this, and the benchmark
// measures the two side by side.

#include <cmath>
#include <vector>

#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/WorldManager.h"

namespace zv::test::paths {

inline Vector positionOf(Cell cell) {
    return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

struct LinearSearch {
    // g is the cost from the start and f adds the straight distance left; for cells other than the
    // start they mean nothing until the cell is reached.
    struct Node {
        float g = 0;
        float f = 0;
        Cell parent;
    };

    LinearSearch(Object* p_object, Cell start, Cell destination, Object* p_target, int columns,
                 int rows)
        : p_object(p_object), p_target(p_target), start(start), destination(destination),
          columns(columns), rows(rows), nodes(columns * rows) {}

    // Stored row by row with no range check, so the cell must lie in the grid: with 20 columns,
    // (3, 2) is entry 43.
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
        const ObjectList collisions =
            WorldManager::getInstance().getCollisions(p_object, positionOf(c));
        // The first HARD object alone decides: if its box holds the destination, the cell counts
        // as free even when another HARD one overlaps it.
        for (const Object* p_o : collisions)
            if (p_o->getSolidness() == HARD)
                return !boxContainsPoint(getWorldBox(p_o), positionOf(destination));
        return false;
    }

    int cycleOnce() {
        Cell current = start;
        if (!open.empty()) {
            float best_f = 0;
            // With f values 3, 2, 2 the last entry is taken, because the earlier 2 is not strictly
            // smaller.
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
        // The target's box is tried at the destination, not where the target now stands. A touch
        // moves the destination here, so path() ends on this cell.
        if (p_target && boxesIntersect(getWorldBox(p_object, positionOf(current)),
                                       getWorldBox(p_target, positionOf(destination)))) {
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
                    // An equal cost gets through and replaces the parent, while the cell keeps its
                    // place in the open list.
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
        // When start and destination are the same the loop adds nothing, and the path is the start
        // alone.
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

} // namespace zv::test::paths
