#pragma once
/// \class zv::PathFind
/// One incremental A* search for one object through the world's grid of
/// cells, around HARD objects, on an 8-connected grid. Each cycleOnce()
/// expands one cell; the PathManager takes turns among the searches under
/// way. The grid is the world boundary in whole cells, (0, 0) at the top left,
/// read once when the search is made and kept for its whole life. The object
/// and the target are not owned; the object owns its search.

#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/paths/OpenList.h"
#include "engine/world/Path.h"

namespace zv {

class Object;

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

/// Grids larger than this many cells are not allocated; their searches report
/// no path.
constexpr long long MAX_PATH_GRID_CELLS = 1 << 22;

class PathFind {
  public:
    /// A search for p_object from start to destination. With a target the
    /// search also ends as soon as the object, placed on the cell being
    /// expanded, touches the target placed at the destination. Neither object
    /// is owned; both must outlive the search or be forgotten first.
    PathFind(Object* p_object, Cell start, Cell destination, Object* p_target = nullptr);

    /// One expansion: NO_PATH, STILL_SEARCHING or PATH_FOUND (a PathStatus).
    /// The world is asked afresh which cells are blocked.
    int cycleOnce();
    /// The same, but reusing what earlier calls with the same world_epoch
    /// learnt about blocked cells: the caller vouches that nothing in the
    /// world changed between those calls. Epochs come from newWorldEpoch().
    int cycleOnce(unsigned world_epoch);
    /// A number no earlier call returned, for a new state of the world.
    static unsigned newWorldEpoch();
    /// Whether the last cycleOnce() reported the end of the search.
    bool hasEnded() const { return ended; }
    /// The cells from start to destination as positions, or an empty path
    /// while none has been found.
    Path getPath() const;

    /// The object that searches (not owned).
    Object* getObject() const { return p_object; }
    /// The object sought, or null (not owned).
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

  private:
    // Left uninitialised on purpose: a node is written when its cell is
    // first reached, before anything reads it, so a search that ends early
    // never touches most of a large graph.
    struct Node {
        float g;    // cost of the best known way from start
        float f;    // g plus the straight-line estimate to destination
        int parent; // the cell the best known way arrives from, as an index
    };

    int expandOnce(unsigned world_epoch);
    bool isInGrid(Cell cell) const;
    int indexOf(Cell cell) const { return cell.y * columns + cell.x; }
    Node& nodeAt(Cell cell) { return nodes[indexOf(cell)]; }
    bool isClosed(Cell cell) const { return is_closed[indexOf(cell)]; }
    Cell cellAt(int index) const { return Cell{index % columns, index / columns}; }
    // Asks the world, unless this world epoch asked already.
    bool isBlocked(Cell cell);
    bool askWorldIfBlocked(Cell cell) const;
    bool touchesTarget(Cell cell) const;
    void expand(Cell current);
    // Reaches next from a closed cell at cost g, unless a cheaper way is known.
    void reach(Cell next, Cell from, float g);

    Object* p_object;
    Object* p_target;
    Cell start;
    Cell destination;
    int columns = 0;
    int rows = 0;
    std::unique_ptr<Node[]> nodes; // rows x columns, row by row; null if not allocated
    OpenList open;
    std::vector<bool> is_closed; // one flag per cell
    // Per cell: the world epoch in which it was last found blocked or free
    // (0 never), and what was found.
    std::vector<unsigned> blocked_epoch;
    std::vector<bool> is_blocked;
    unsigned epoch = 0; // of the call under way
    bool ended = false;
    std::vector<Cell> closed;
    bool found = false;
};

} // namespace zv
