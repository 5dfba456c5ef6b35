#include "engine/paths/PathFind.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Box.h"
#include "engine/core/LogManager.h"
#include "engine/paths/PathManager.h"
#include "engine/paths/detail/NodeTable.h"
#include "engine/paths/detail/OccupancyGrid.h"
#include "engine/paths/detail/OpenList.h"
#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/WorldManager.h"
#include "engine/world/detail/SceneGraph.h"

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
      destination(init_destination), p_nodes(std::make_unique<NodeTable>()),
      p_open(std::make_unique<OpenList>()) {
    const Box boundary = WorldManager::getInstance().getBoundary();
    columns = wholeCells(boundary.getHorizontal());
    rows = wholeCells(boundary.getVertical());
    if (columns == 0 || rows == 0 || static_cast<long long>(columns) * rows > MAX_PATH_GRID_CELLS) {
        columns = 0;
        rows = 0;
        return;
    }
    // A target may stand beyond the edge: the mover stops on a cell that
    // touches it.
    const bool destination_needed = !p_target;
    for (const Cell& cell : {start, destination})
        if (!isInGrid(cell) && (cell == start || destination_needed))
            LogManager::getInstance().writeLog(
                "PathFind::PathFind(): Warning! Cell (%d, %d) outside the %d x %d grid.", cell.x,
                cell.y, columns, rows);
}

PathFind::~PathFind() = default;

int PathFind::cycleOnce() {
    if (hasEnded()) return status;
    const int result = expandOnce();
    if (result != STILL_SEARCHING) end(result);
    return result;
}

int PathFind::expandOnce() {
    if (columns == 0) {
        LogManager::getInstance().writeLog(
            "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
        return NO_PATH;
    }
    // No way leads into or out of a cell the grid does not have; only a
    // target can be reached from inside.
    if (!isInGrid(start) || (!p_target && !isInGrid(destination))) return NO_PATH;

    // The first call starts from start; later ones take the best reached cell.
    const int current = p_open->isEmpty() ? p_nodes->make(start.x, start.y) : p_open->pop();
    const Cell cell = cellOf(current);
    (*p_nodes)[current].state = NodeTable::CLOSED;
    closed.push_back(cell);
    if (cell == destination) found = true;
    if (touchesTarget(cell)) {
        found = true;
        destination = cell;
    }
    if (found) return PATH_FOUND;
    expand(current);
    return p_open->isEmpty() ? NO_PATH : STILL_SEARCHING;
}

void PathFind::end(int final_status) {
    status = final_status;
    path = pathFound();
    // Nothing of the search is needed any more; a target may go at any time.
    *p_nodes = NodeTable();
    *p_open = OpenList();
    p_occupancy.reset();
    covering_destination = std::vector<const Object*>();
    p_target = nullptr;
}

Path PathFind::getPath() const {
    return path;
}

Path PathFind::pathFound() const {
    if (!found) return Path();
    // Parents lead back to start: each points at a node closed before it.
    const NodeTable& nodes = *p_nodes;
    std::vector<Vector> cells;
    for (int node = nodes.find(destination.x, destination.y); node != -1; node = nodes[node].parent)
        cells.push_back(positionOf(cellOf(node)));
    std::reverse(cells.begin(), cells.end());
    return Path(cells);
}

std::size_t PathFind::getBytes() const {
    return p_nodes->getBytes() + p_open->getBytes() + closed.capacity() * sizeof(Cell) +
           covering_destination.capacity() * sizeof(const Object*) +
           path.getNodes().capacity() * sizeof(Vector);
}

Cell PathFind::cellOf(int node) const {
    return Cell{p_nodes->xOf(node), p_nodes->yOf(node)};
}

bool PathFind::isInGrid(Cell cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < columns && cell.y < rows;
}

void PathFind::lookAtWorld() {
    const SceneGraph& scene_graph = WorldManager::getInstance().getSceneGraph();
    world_version = scene_graph.getSolidVersion();
    const Box mover_box = p_object->getBox();
    if (!p_occupancy || !(p_occupancy->getMoverBox() == mover_box))
        p_occupancy = PathManager::getInstance().occupancyFor(mover_box);
    if (covering_version == world_version) return;
    covering_version = world_version;
    covering_destination.clear();
    const Vector point = positionOf(destination);
    for (const Object* p_o : scene_graph.solidObjectsTouching(nullptr, Box(point, 0, 0)))
        if (p_o->getSolidness() == HARD && boxContainsPoint(getWorldBox(p_o), point))
            covering_destination.push_back(p_o);
}

bool PathFind::isBlocked(Cell cell, const Object* p_first_hard, bool more_hard) const {
    if (!p_first_hard) return false;
    // The mover never blocks itself: the next HARD object decides, if any.
    if (p_first_hard == p_object) return more_hard && askWorldIfBlocked(cell);
    // Only the first HARD object decides. One that covers the destination
    // (the target, say) is where we are going, not in the way.
    return std::find(covering_destination.begin(), covering_destination.end(), p_first_hard) ==
           covering_destination.end();
}

bool PathFind::askWorldIfBlocked(Cell cell) const {
    const ObjectList collisions =
        WorldManager::getInstance().getCollisions(p_object, positionOf(cell));
    for (const Object* p_other : collisions) {
        if (p_other->getSolidness() != HARD) continue;
        return !boxContainsPoint(getWorldBox(p_other), positionOf(destination));
    }
    return false;
}

bool PathFind::touchesTarget(Cell cell) const {
    return p_target && boxesIntersect(getWorldBox(p_object, positionOf(cell)),
                                      getWorldBox(p_target, positionOf(destination)));
}

inline void PathFind::reach(Cell next, int node, int from, float g) {
    NodeTable& nodes = *p_nodes;
    const bool is_open = node != -1 && nodes[node].state == NodeTable::OPEN;
    // An equal cost still takes the newer way.
    if (is_open && g > nodes[node].g) return;
    if (node == -1) node = nodes.make(next.x, next.y);
    NodeTable::Node& reached = nodes[node];
    reached.parent = from;
    reached.g = g;
    reached.state = NodeTable::OPEN;
    const float dx = static_cast<float>(next.x - destination.x);
    const float dy = static_cast<float>(next.y - destination.y);
    const float f = g + std::sqrt(dx * dx + dy * dy);
    if (is_open)
        p_open->lower(node, f);
    else
        p_open->push(node, f);
}

void PathFind::expand(int current) {
    lookAtWorld();
    const Cell here = cellOf(current);
    // Which of the 3 x 3 cells around here are blocked, asked once each:
    // a diagonal step asks about its two sides too.
    OccupancyGrid::Occupants occupants[3][3];
    p_occupancy->around(here.x, here.y, world_version, occupants);
    bool blocked[3][3];
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            const OccupancyGrid::Occupants& here_occupants = occupants[dy + 1][dx + 1];
            const Cell cell{here.x + dx, here.y + dy};
            // Most cells hold no HARD object: they need no closer look.
            blocked[dy + 1][dx + 1] = here_occupants.p_first && (dx != 0 || dy != 0) &&
                                      isInGrid(cell) &&
                                      isBlocked(cell, here_occupants.p_first, here_occupants.more);
        }
    }
    const NodeTable& nodes = *p_nodes;
    int neighbours[3][3];
    nodes.around(here.x, here.y, neighbours);
    const float current_g = nodes[current].g;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) continue;
            const Cell next{here.x + dx, here.y + dy};
            if (!isInGrid(next) || blocked[dy + 1][dx + 1]) continue;
            const int node = neighbours[dy + 1][dx + 1];
            if (node != -1 && nodes[node].state == NodeTable::CLOSED) continue;
            const bool diagonal = dx != 0 && dy != 0;
            // No squeezing between two blocked sides; one blocked side is fine.
            if (diagonal && blocked[dy + 1][1] && blocked[1][dx + 1]) continue;
            reach(next, node, current, (diagonal ? DIAGONAL_COST : 1.0f) + current_g);
        }
    }
}

} // namespace zv
