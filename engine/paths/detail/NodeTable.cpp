/*
 * Makes and finds the tiles that hold a search's nodes. make() appends a tile's origin and its 64
 * unreached nodes, then enters the tile in the hash table that lookups probe. Node numbers stay
 * valid as tiles are added, but a Node reference does not survive a make() that moves the vector.
 */
#include "engine/paths/detail/NodeTable.h"

namespace zv {

namespace {

// A power of two, because probing masks with size - 1; doubling keeps it one.
constexpr std::size_t FIRST_SLOTS = 16;

} // namespace

int NodeTable::make(int x, int y) {
    const int node = find(x, y);
    if (node >= 0) return node;
    const int tile_x = x / TILE_SIZE;
    const int tile_y = y / TILE_SIZE;
    const int tile = static_cast<int>(origins.size());
    origins.push_back(Origin{tile_x * TILE_SIZE, tile_y * TILE_SIZE});
    nodes.resize(nodes.size() + TILE_CELLS);
    // Counts the new tile already: the 9th (18 > 16) doubles 16 slots to 32, so place() and
    // tileOf() always meet an empty slot.
    if (origins.size() * 2 > slots.size()) {
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(old.empty() ? FIRST_SLOTS : old.size() * 2, Slot{EMPTY, -1});
        for (const Slot& slot : old)
            if (slot.key != EMPTY) place(slot.key, slot.tile);
    }
    place(keyOf(tile_x, tile_y), tile);
    return find(x, y);
}

void NodeTable::around(int x, int y, int (&out)[3][3]) const {
    const int local_x = x % TILE_SIZE;
    const int local_y = y % TILE_SIZE;
    // Local coordinates 1 to 6 keep all nine cells in one tile, so one lookup serves them.
    if (local_x == 0 || local_y == 0 || local_x == TILE_SIZE - 1 || local_y == TILE_SIZE - 1) {
        // Across tiles: cell by cell.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                out[dy + 1][dx + 1] = x + dx < 0 || y + dy < 0 ? -1 : find(x + dx, y + dy);
        return;
    }
    const int tile = tileOf(x / TILE_SIZE, y / TILE_SIZE);
    const int centre = tile * TILE_CELLS + local_y * TILE_SIZE + local_x;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            out[dy + 1][dx + 1] = tile < 0 ? -1 : centre + dy * TILE_SIZE + dx;
}

void NodeTable::place(std::uint64_t key, int tile) {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = slotOf(key);
    while (slots[slot].key != EMPTY)
        slot = (slot + 1) & mask;
    slots[slot] = Slot{key, tile};
}

std::size_t NodeTable::getBytes() const {
    return nodes.capacity() * sizeof(Node) + origins.capacity() * sizeof(Origin) +
           slots.capacity() * sizeof(Slot);
}

} // namespace zv
