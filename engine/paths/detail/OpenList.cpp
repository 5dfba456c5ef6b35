#include "engine/paths/detail/OpenList.h"

#include <cstring>

namespace zv {

std::uint64_t OpenList::rankOf(float f, std::uint64_t order_half) {
    // The bits of a float, turned so that they count up as the float does:
    // negative ones flipped whole, the others with the sign bit set. Adding
    // 0 makes -0 the same as 0, as comparing floats does.
    const float value = f + 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    return static_cast<std::uint64_t>(bits) << 32 | order_half;
}

OpenList::OpenList(int cell_count) : slot_of(cell_count, -1) {
}

void OpenList::push(int cell, float f) {
    if (cell >= static_cast<int>(slot_of.size())) slot_of.resize(cell + 1, -1);
    // Newer cells come first among equal f: the complement ranks them lower.
    heap.push_back(Entry{rankOf(f, ~static_cast<std::uint32_t>(next_order++)), cell});
    slot_of[cell] = getCount() - 1;
    siftUp(getCount() - 1);
}

void OpenList::lower(int cell, float f) {
    const int slot = slot_of[cell];
    heap[slot].rank = rankOf(f, heap[slot].rank & 0xFFFFFFFFu);
    siftUp(slot);
}

int OpenList::pop() {
    if (heap.empty()) return -1;
    const int best = heap.front().cell;
    slot_of[best] = -1;
    const Entry last = heap.back();
    heap.pop_back();
    if (heap.empty()) return best;
    place(0, last);
    siftDown(0);
    return best;
}

void OpenList::place(int slot, Entry entry) {
    slot_of[entry.cell] = slot;
    heap[slot] = entry;
}

void OpenList::siftUp(int slot) {
    const Entry moving = heap[slot];
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        if (!isBetter(moving, heap[parent])) break;
        place(slot, heap[parent]);
        slot = parent;
    }
    place(slot, moving);
}

void OpenList::siftDown(int slot) {
    const Entry moving = heap[slot];
    const int count = getCount();
    while (true) {
        int child = 2 * slot + 1;
        if (child >= count) break;
        if (child + 1 < count && isBetter(heap[child + 1], heap[child])) child++;
        if (!isBetter(heap[child], moving)) break;
        place(slot, heap[child]);
        slot = child;
    }
    place(slot, moving);
}

} // namespace zv
