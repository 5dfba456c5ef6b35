#pragma once
/// \class zv::PathFind
/// One incremental A* search for one object through the world's grid of
/// cells, around HARD objects, on an 8-connected grid. Each cycleOnce()
/// expands one cell; the PathManager takes turns among the searches under
/// way. The grid is the world boundary in whole cells, (0, 0) at the top left,
/// read once when the search is made and kept for its whole life. Memory
/// follows the cells the search reaches; which cells are blocked comes from
/// the PathManager's occupancy grids, shared by all searches. The object
/// and the target are not owned; the object owns its search, also once it
/// has ended.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/paths/EventPath.h"
#include "engine/world/Path.h"

namespace zv {

class NodeTable;
class Object;
class OccupancyGrid;
class OpenList;

/// A cell of the grid: the integer position (x, y).
struct Cell {
    int x = 0;
    int y = 0;

    bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};

/// The cell a world position stands on: the nearest whole numbers (an object
/// on a cell has its position there, and its box around it).
Cell cellOf(Vector position);

/// Grids of more cells than this have cell numbers too large for an int;
/// their searches report no path.
constexpr long long MAX_PATH_GRID_CELLS = 1 << 30;

class PathFind {
  public:
    /// A search for p_object from start to destination. With a target the
    /// search also ends as soon as the object, placed on the cell being
    /// expanded, touches the target placed at the destination; the
    /// destination may then lie outside the grid. Neither object is owned;
    /// both must outlive the search or be forgotten first.
    PathFind(Object* p_object, Cell start, Cell destination, Object* p_target = nullptr);
    ~PathFind();

    /// One expansion: NO_PATH, STILL_SEARCHING or PATH_FOUND (a PathStatus).
    /// Once the search has ended, its last answer again, without work.
    int cycleOnce();
    /// Whether the search has reported its end.
    bool hasEnded() const { return status != STILL_SEARCHING; }
    /// The last answer of cycleOnce(): STILL_SEARCHING until the end.
    int getStatus() const { return status; }
    /// The cells from start to destination as positions, or an empty path
    /// while none has been found.
    Path getPath() const;

    /// The object that searches (not owned).
    Object* getObject() const { return p_object; }
    /// The object sought, or null (not owned; forgotten when the search ends).
    Object* getTarget() const { return p_target; }
    /// The target is gone: the search goes on to the destination cell alone.
    void forgetTarget() { p_target = nullptr; }
    Cell getStart() const { return start; }
    Cell getDestination() const { return destination; }
    /// The grid's width in cells; 0 with getRows() when the world holds no
    /// whole cell or more than MAX_PATH_GRID_CELLS (then no path is found).
    int getColumns() const { return columns; }
    /// The grid's height in cells.
    int getRows() const { return rows; }
    /// The cells expanded so far, in the order of expansion.
    const std::vector<Cell>& getClosed() const { return closed; }
    /// Bytes the search holds beyond itself, for memory reports.
    std::size_t getBytes() const;

  private:
    int expandOnce();
    // Keeps what ended searches need (the path) and lets go of the rest.
    void end(int final_status);
    bool isInGrid(Cell cell) const;
    Cell cellOf(int node) const;
    // Catches up with the world, which may have changed since the last
    // expansion: the mover's box, and what covers the destination.
    void lookAtWorld();
    // Whether p_first_hard, the first HARD object the mover would touch on
    // the cell (more_hard: others follow it), keeps it off.
    bool isBlocked(Cell cell, const Object* p_first_hard, bool more_hard) const;
    bool askWorldIfBlocked(Cell cell) const;
    bool touchesTarget(Cell cell) const;
    void expand(int current);
    // Reaches next from the closed node from at cost g, unless a cheaper
    // way is known. node is next's node, or -1 if its tile has none yet.
    void reach(Cell next, int node, int from, float g);
    Path pathFound() const;

    Object* p_object;
    Object* p_target;
    Cell start;
    Cell destination;
    int columns = 0;
    int rows = 0;
    // Behind pointers so that the search's tables stay out of this header;
    // never null.
    std::unique_ptr<NodeTable> p_nodes;
    std::unique_ptr<OpenList> p_open;
    std::vector<Cell> closed;
    bool found = false;
    int status = STILL_SEARCHING;
    Path path; // once found
    // The world as the expansion under way sees it.
    std::shared_ptr<OccupancyGrid> p_occupancy;
    std::uint64_t world_version = 0;
    // The HARD objects whose box contains the destination point: they do
    // not block (the target, say).
    std::vector<const Object*> covering_destination;
    std::uint64_t covering_version = 0;
};

} // namespace zv
