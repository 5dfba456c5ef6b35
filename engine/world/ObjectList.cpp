#include "engine/world/ObjectList.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// A new array of capacity slots holding the first count pointers of source;
// null when capacity is 0 or the allocation fails.
Object** copyArray(Object* const* source, int count, int capacity) {
    if (capacity <= 0) return nullptr;
    auto** copy = static_cast<Object**>(std::malloc(sizeof(Object*) * capacity));
    if (copy && count > 0) std::memcpy(copy, source, sizeof(Object*) * count);
    return copy;
}

} // namespace

// Empty lists are made by the thousand (one per collision query, most
// finding nothing): the array waits for the first insert.
ObjectList::ObjectList() = default;

ObjectList::ObjectList(const ObjectList& other) {
    *this = other;
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
    if (this == &other) return *this;
    std::free(list);
    list = copyArray(other.list, other.count, other.capacity);
    // A failed copy leaves an empty list that insert can still grow.
    count = list ? other.count : 0;
    capacity = list ? other.capacity : 0;
    return *this;
}

ObjectList::~ObjectList() {
    std::free(list);
}

int ObjectList::insert(Object* p_o) {
    if (!p_o) return -1;
    if (count == capacity) {
        // Doubling past INT_MAX would wrap the capacity.
        if (capacity > INT_MAX / 2) return -1;
        int new_capacity = capacity == 0 ? 1 : capacity * 2;
        auto** grown = static_cast<Object**>(std::realloc(list, sizeof(Object*) * new_capacity));
        if (!grown) return -1;
        list = grown;
        capacity = new_capacity;
    }
    list[count++] = p_o;
    return 0;
}

int ObjectList::remove(Object* p_o) {
    for (int i = 0; i < count; i++) {
        if (list[i] != p_o) continue;
        // Close the gap, keeping the later pointers in order.
        std::memmove(list + i, list + i + 1, sizeof(Object*) * (count - i - 1));
        count--;
        return 0;
    }
    return -1;
}

void ObjectList::clear() {
    count = 0;
}

bool ObjectList::isEmpty() const {
    return count == 0;
}

int ObjectList::getCount() const {
    return count;
}

ObjectList ObjectList::operator+(const ObjectList& other) const {
    ObjectList sum(*this);
    // insert skips null entries and any entry the array cannot grow for.
    for (Object* p_o : other)
        sum.insert(p_o);
    return sum;
}

} // namespace zv
