/*
 * Allocates nodes a whole tile at a time, when a cell of that tile is first made, and records each
 * tile in a hash table with linear probing.
 */
#include "engine/paths/NodeTable.h"

namespace zv {

namespace {

constexpr std::size_t FIRST_SLOTS = 16;

} // namespace

int NodeTable::make(int x, int y) {
    const int node = find(x, y);
    if (node >= 0) return node;
    const int tile_x = x / TILE_SIZE;
    const int tile_y = y / TILE_SIZE;
    const int tile = static_cast<int>(origins.size());
    origins.push_back(Origin{tile_x * TILE_SIZE, tile_y * TILE_SIZE});
    // This may move the nodes: references taken before make() dangle, node numbers stay good.
    nodes.resize(nodes.size() + TILE_CELLS);
    // Keeps at least half the slots EMPTY, so probing ends: the ninth tile (18 > 16) doubles 16
    // slots to 32.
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

void NodeTable::place(std::uint64_t key, int tile) {
    // Masking wraps correctly only while the size is a power of two.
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
