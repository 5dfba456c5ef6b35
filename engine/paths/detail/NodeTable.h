#pragma once
/// \class zv::NodeTable
/// The nodes of one path search, kept in square tiles of cells that are made
/// when the search first reaches one of their cells: memory follows the
/// cells the search touches, not the size of the grid, and neighbouring
/// cells share a tile, so a search reads them side by side. Nodes are
/// numbered from 0 up, tile by tile in the order the tiles were made, so
/// they can index other per-node lists. Cells have coordinates of 0 and more.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class NodeTable {
  public:
    /// How far a search has come with a node's cell.
    enum State : std::uint8_t { UNREACHED, OPEN, CLOSED };

    struct Node {
        float g = 0;     // cost of the best known way from the start
        int parent = -1; // the node the best known way arrives from
        State state = UNREACHED;
    };

    /// The node of the cell (x, y) if its tile has been made, else -1.
    int find(int x, int y) const {
        const int tile = tileOf(x / TILE_SIZE, y / TILE_SIZE);
        if (tile < 0) return -1;
        return tile * TILE_CELLS + (y % TILE_SIZE) * TILE_SIZE + x % TILE_SIZE;
    }
    /// The same for the 3 x 3 cells centred on (x, y), [dy + 1][dx + 1];
    /// -1 for cells with a negative coordinate.
    void around(int x, int y, int (&out)[3][3]) const;
    /// The node of the cell (x, y), making its tile if needed.
    int make(int x, int y);
    Node& operator[](int node) { return nodes[node]; }
    const Node& operator[](int node) const { return nodes[node]; }
    /// The cell x of a node.
    int xOf(int node) const { return origins[node / TILE_CELLS].x + node % TILE_SIZE; }
    /// The cell y of a node.
    int yOf(int node) const {
        return origins[node / TILE_CELLS].y + (node % TILE_CELLS) / TILE_SIZE;
    }
    /// Bytes held, for memory reports.
    std::size_t getBytes() const;

    static constexpr int TILE_SIZE = 8;

  private:
    static constexpr int TILE_CELLS = TILE_SIZE * TILE_SIZE;
    struct Origin {
        int x;
        int y;
    };
    struct Slot {
        std::uint64_t key; // the tile's coordinates; EMPTY for none
        int tile;
    };
    static constexpr std::uint64_t EMPTY = ~std::uint64_t{0};

    static std::uint64_t keyOf(int tile_x, int tile_y) {
        return static_cast<std::uint64_t>(tile_y) << 32 | static_cast<std::uint32_t>(tile_x);
    }
    // The number of the tile, or -1 if it has not been made.
    int tileOf(int tile_x, int tile_y) const {
        const std::uint64_t key = keyOf(tile_x, tile_y);
        if (key == last_key) return last_tile;
        if (slots.empty()) return -1;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
            if (slots[slot].key == EMPTY) return -1;
            if (slots[slot].key != key) continue;
            last_key = key;
            last_tile = slots[slot].tile;
            return last_tile;
        }
    }
    std::size_t slotOf(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 40) & (slots.size() - 1);
    }
    void place(std::uint64_t key, int tile);

    std::vector<Node> nodes;     // TILE_CELLS per tile, row by row
    std::vector<Origin> origins; // each tile's top left cell
    // The tiles by their coordinates: open addressing, linear probing, a
    // power of two of slots, at most half full.
    std::vector<Slot> slots;
    // The tile found last: a search looks up neighbours of one cell in turn.
    mutable std::uint64_t last_key = EMPTY;
    mutable int last_tile = -1;
};

} // namespace zv
