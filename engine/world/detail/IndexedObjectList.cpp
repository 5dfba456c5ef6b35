#include "engine/world/detail/IndexedObjectList.h"

namespace zv {

namespace {

// Gaps are closed only past this many, so small lists do not compact on
// every other removal.
constexpr int MIN_GAPS_TO_COMPACT = 32;

} // namespace

int IndexedObjectList::insert(Object* p_o) {
    if (!p_o) return -1;
    const int slot = static_cast<int>(slots.size());
    slots.push_back(p_o);
    record(p_o, slot);
    count++;
    return 0;
}

int IndexedObjectList::remove(Object* p_o) {
    auto first = first_slot.find(p_o);
    if (first == first_slot.end()) return -1;
    slots[first->second] = nullptr;
    count--;
    // The next oldest occurrence, if any, becomes the first.
    auto [begin, end] = later_slots.equal_range(p_o);
    if (begin == end) {
        first_slot.erase(first);
    } else {
        auto oldest = begin;
        for (auto later = begin; later != end; ++later)
            if (later->second < oldest->second) oldest = later;
        first->second = oldest->second;
        later_slots.erase(oldest);
    }
    const int gaps = static_cast<int>(slots.size()) - count;
    if (gaps > count && gaps > MIN_GAPS_TO_COMPACT) compact();
    return 0;
}

ObjectList IndexedObjectList::toList() const {
    ObjectList list;
    // insert skips the null slots.
    for (Object* p_o : slots)
        list.insert(p_o);
    return list;
}

void IndexedObjectList::compact() {
    std::vector<Object*> kept;
    kept.reserve(count);
    first_slot.clear();
    later_slots.clear();
    for (Object* p_o : slots) {
        if (!p_o) continue;
        const int slot = static_cast<int>(kept.size());
        kept.push_back(p_o);
        record(p_o, slot);
    }
    slots.swap(kept);
}

void IndexedObjectList::record(const Object* p_o, int slot) {
    if (!first_slot.emplace(p_o, slot).second) later_slots.emplace(p_o, slot);
}

} // namespace zv
