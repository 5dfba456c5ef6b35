#pragma once
/// \class zv::IndexedObjectList
/// An ordered list of non-owning Object pointers that finds and removes an
/// entry without walking the list: the scene graph's lists, where objects
/// come and go by the thousand in one step. It behaves as ObjectList does
/// (insertion order kept, duplicates allowed, removal takes the oldest
/// occurrence) and hands its entries out as an ObjectList copy.

#include <unordered_map>
#include <vector>

#include "engine/world/ObjectList.h"

namespace zv {

class Object;

class IndexedObjectList {
  public:
    /// Appends; -1 for a null pointer.
    int insert(Object* p_o);
    /// Removes the oldest occurrence; -1 if absent.
    int remove(Object* p_o);
    int getCount() const { return count; }
    /// The entries, in order.
    ObjectList toList() const;

  private:
    // Closes the gaps that removals left, once they outnumber the entries.
    void compact();
    // Notes where an occurrence of the object sits.
    void record(const Object* p_o, int slot);

    // Removed entries leave a null slot until the next compaction.
    std::vector<Object*> slots;
    int count = 0;
    // Slot of every object's oldest occurrence, and of any further ones.
    std::unordered_map<const Object*, int> first_slot;
    std::unordered_multimap<const Object*, int> later_slots;
};

} // namespace zv
