#pragma once
/// \class zv::OccupancyGrid
/// Which HARD objects a mover of one box would touch on each cell: for every
/// cell, the first of them in the world's order of solid objects, and
/// whether there is more than one. Built from the world's spatial index one
/// square tile of cells at a time, when a search first asks about a cell of
/// the tile, and built again when the world's solid objects have changed
/// since. Memory follows the tiles asked about, and a directory of one
/// pointer per tile up to the farthest one asked about. Cells have
/// coordinates of 0 and more. Searches share it; the PathManager keeps one
/// per mover box. Holds no object: the pointers are only compared, and read
/// while the world is as it was when the tile was built.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Box.h"

namespace zv {

class Object;

class OccupancyGrid {
  public:
    /// What blocks a mover whose box (relative to its position) is mover_box.
    explicit OccupancyGrid(const Box& mover_box);

    /// The mover box this grid answers for.
    const Box& getMoverBox() const { return mover_box; }

    /// The HARD objects the mover would touch on a cell.
    struct Occupants {
        const Object* p_first = nullptr; // in the world's order; null: none
        bool more = false;               // another one after p_first
    };
    /// What the mover would touch on the cell (x, y) in the world as it is
    /// now, whose solid objects have version world_version.
    Occupants at(int x, int y, std::uint64_t world_version);
    /// The same for the 3 x 3 cells centred on (x, y), [dy + 1][dx + 1];
    /// cells with a negative coordinate read as free.
    void around(int x, int y, std::uint64_t world_version, Occupants (&out)[3][3]);

    /// Cells per side of a tile.
    static constexpr int TILE_SIZE = 16;

  private:
    struct Tile {
        std::uint64_t version = 0;
        const Object* p_first[TILE_SIZE * TILE_SIZE];
        bool more[TILE_SIZE * TILE_SIZE];
    };

    // The tile, built for the world as it is now.
    const Tile& tileAt(int tile_x, int tile_y, std::uint64_t world_version);
    // Fills the tile from the spatial index.
    void build(Tile& tile, int tile_x, int tile_y) const;
    // Marks on the tile the cells where the mover touches p_o.
    void mark(Tile& tile, int tile_x, int tile_y, const Object* p_o) const;

    Box mover_box;
    std::vector<std::unique_ptr<Tile>> tiles;
    // Row by row, directory_columns tiles wide; null where none was asked.
    std::vector<Tile*> directory;
    int directory_columns = 0;
    int directory_rows = 0;
};

} // namespace zv
