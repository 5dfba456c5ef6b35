/*
 * Steps an index through a list it does not own, comparing it with the list's current count before
 * it reads a pointer or moves on.
 */
#include "engine/world/ObjectListIterator.h"

#include "engine/world/ObjectList.h"

namespace zv {

ObjectListIterator::ObjectListIterator(const ObjectList* p_walked) : p_list(p_walked) {
}

void ObjectListIterator::first() {
    index = 0;
}

void ObjectListIterator::next() {
    if (index < p_list->count) index++;
}

bool ObjectListIterator::isDone() const {
    return index >= p_list->count;
}

Object* ObjectListIterator::currentObject() const {
    if (isDone()) return nullptr;
    return p_list->list[index];
}

} // namespace zv
