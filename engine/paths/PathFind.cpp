#include "engine/paths/PathFind.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Box.h"
#include "engine/core/LogManager.h"
#include "engine/paths/EventPath.h"
#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// The cost of a diagonal step, in single precision as the estimate is.
const float DIAGONAL_COST = std::sqrt(2.0f);

// Far outside any grid every value answers alike, so clamping keeps the
// conversion to int defined (and sends a value that is not a number out).
int nearestWhole(float value) {
    constexpr float FAR = 1e9f;
    if (!(std::fabs(value) < FAR))
        return value > 0 ? static_cast<int>(FAR) : -static_cast<int>(FAR);
    return static_cast<int>(std::floor(value + 0.5f));
}

// Whole cells in a boundary extent, truncated; none for an empty or a
// negative extent, and a grid too large to allocate is no grid.
int wholeCells(float extent) {
    if (!(extent >= 1)) return 0;
    if (extent >= static_cast<float>(MAX_PATH_GRID_CELLS))
        return static_cast<int>(MAX_PATH_GRID_CELLS);
    return static_cast<int>(extent);
}

Vector positionOf(Cell cell) {
    return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

} // namespace

Cell cellOf(Vector position) {
    return Cell{nearestWhole(position.getX()), nearestWhole(position.getY())};
}

PathFind::PathFind(Object* p_init_object, Cell init_start, Cell init_destination,
                   Object* p_init_target)
    : p_object(p_init_object), p_target(p_init_target), start(init_start),
      destination(init_destination) {
    const Box boundary = WorldManager::getInstance().getBoundary();
    columns = wholeCells(boundary.getHorizontal());
    rows = wholeCells(boundary.getVertical());
    if (columns == 0 || rows == 0 || static_cast<long long>(columns) * rows > MAX_PATH_GRID_CELLS) {
        columns = 0;
        rows = 0;
        return;
    }
    const int cell_count = columns * rows;
    nodes.reset(new Node[cell_count]);
    open = OpenList(cell_count);
    is_closed.assign(cell_count, false);
    blocked_epoch.assign(cell_count, 0);
    is_blocked.assign(cell_count, false);
    for (const Cell& cell : {start, destination})
        if (!isInGrid(cell))
            LogManager::getInstance().writeLog(
                "PathFind::PathFind(): Warning! Cell (%d, %d) outside the %d x %d grid.", cell.x,
                cell.y, columns, rows);
    if (isInGrid(start)) nodeAt(start).g = 0;
}

int PathFind::cycleOnce() {
    return cycleOnce(newWorldEpoch());
}

unsigned PathFind::newWorldEpoch() {
    static unsigned last_epoch = 0;
    // 0 stands for never asked.
    if (++last_epoch == 0) ++last_epoch;
    return last_epoch;
}

int PathFind::cycleOnce(unsigned world_epoch) {
    const int status = expandOnce(world_epoch);
    ended = status != STILL_SEARCHING;
    return status;
}

int PathFind::expandOnce(unsigned world_epoch) {
    epoch = world_epoch;
    if (!nodes) {
        LogManager::getInstance().writeLog(
            "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
        return NO_PATH;
    }
    // No way leads into or out of a cell the grid does not have.
    if (!isInGrid(start) || !isInGrid(destination)) return NO_PATH;

    // The first call starts from start; later ones take the best reached cell.
    const Cell current = open.isEmpty() ? start : cellAt(open.pop());
    is_closed[indexOf(current)] = true;
    closed.push_back(current);
    if (current == destination) found = true;
    if (touchesTarget(current)) {
        found = true;
        destination = current;
    }
    if (found) return PATH_FOUND;
    expand(current);
    return open.isEmpty() ? NO_PATH : STILL_SEARCHING;
}

Path PathFind::getPath() const {
    if (!found) return Path();
    // Parents lead back to start: each points at a cell closed before it.
    std::vector<Vector> cells;
    for (Cell cell = destination; cell != start; cell = cellAt(nodes[indexOf(cell)].parent))
        cells.push_back(positionOf(cell));
    cells.push_back(positionOf(start));
    std::reverse(cells.begin(), cells.end());
    return Path(cells);
}

bool PathFind::isInGrid(Cell cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < columns && cell.y < rows;
}

bool PathFind::isBlocked(Cell cell) {
    const int index = indexOf(cell);
    if (blocked_epoch[index] != epoch) {
        is_blocked[index] = askWorldIfBlocked(cell);
        blocked_epoch[index] = epoch;
    }
    return is_blocked[index];
}

bool PathFind::askWorldIfBlocked(Cell cell) const {
    const ObjectList collisions =
        WorldManager::getInstance().getCollisions(p_object, positionOf(cell));
    for (const Object* p_other : collisions) {
        if (p_other->getSolidness() != HARD) continue;
        // Only the first HARD object decides. One that covers the destination
        // (the target, say) is where we are going, not in the way.
        return !boxContainsPoint(getWorldBox(p_other), positionOf(destination));
    }
    return false;
}

bool PathFind::touchesTarget(Cell cell) const {
    return p_target && boxesIntersect(getWorldBox(p_object, positionOf(cell)),
                                      getWorldBox(p_target, positionOf(destination)));
}

void PathFind::expand(Cell current) {
    auto isBlockedAt = [&](int dx, int dy) {
        return isBlocked(Cell{current.x + dx, current.y + dy});
    };
    const float current_g = nodeAt(current).g;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) continue;
            const Cell next{current.x + dx, current.y + dy};
            if (!isInGrid(next) || isClosed(next) || isBlockedAt(dx, dy)) continue;
            const bool diagonal = dx != 0 && dy != 0;
            // No squeezing between two blocked sides; one blocked side is fine.
            if (diagonal && isBlockedAt(dx, 0) && isBlockedAt(0, dy)) continue;
            reach(next, current, (diagonal ? DIAGONAL_COST : 1.0f) + current_g);
        }
    }
}

void PathFind::reach(Cell next, Cell from, float g) {
    const int index = indexOf(next);
    Node& node = nodes[index];
    const bool is_open = open.contains(index);
    // An equal cost still takes the newer way.
    if (is_open && g > node.g) return;
    node.parent = indexOf(from);
    node.g = g;
    const float dx = static_cast<float>(next.x - destination.x);
    const float dy = static_cast<float>(next.y - destination.y);
    node.f = g + std::sqrt(dx * dx + dy * dy);
    if (is_open)
        open.lower(index, node.f);
    else
        open.push(index, node.f);
}

} // namespace zv
