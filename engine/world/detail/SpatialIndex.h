#pragma once
/// \class zv::SpatialIndex
/// The world's list of solid objects, indexed by place for collision queries.
/// A uniform grid of square buckets over world cells lists, in each bucket,
/// the entries whose world box reaches into it; a query tests only the entries
/// of the buckets the query box reaches and answers in insertion order, so it
/// gives exactly what a walk over the whole list in that order would give.
/// The grid is unbounded: buckets share the slots of a table that grows and
/// shrinks with the number of entries, so memory follows the entries, not the
/// size of the world.
///
/// It behaves as an ordered list of non-owning Object pointers: entries keep
/// the order of insertion, removal takes out the oldest entry of an object,
/// and an object inserted twice is listed (and found) twice. Insertion,
/// removal and re-filing cost no walk over the other entries. The owner calls
/// refile whenever an entry's position or box changes.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Box.h"
#include "engine/world/ObjectList.h"

namespace zv {

class Object;

class SpatialIndex {
  public:
    /// Edge of a bucket in world cells. Measured on the world update with
    /// moving one-cell objects, the cost was flat from 2 to 32; 8 keeps the
    /// boxes of ships a few cells wide in a few buckets.
    static constexpr float DEFAULT_BUCKET_SIZE = 8;

    explicit SpatialIndex(float init_bucket_size = DEFAULT_BUCKET_SIZE);

    /// Appends an entry for the object, filed under its current world box;
    /// -1 for a null pointer.
    int insert(Object* p_o);
    /// Removes the object's oldest entry; -1 if it has none.
    int remove(Object* p_o);
    /// Files the object's entries under its current world box.
    void refile(const Object* p_o);

    /// Every entry other than p_exclude whose world box intersects box (edges
    /// included), in insertion order.
    ObjectList touching(const Object* p_exclude, const Box& box) const;
    /// Every entry, in insertion order.
    ObjectList toList() const;
    /// Changes with every insertion, removal and re-filing of an entry, and
    /// never repeats, not even across indexes: caches of what the index
    /// holds compare it to know they are still right.
    std::uint64_t getVersion() const { return version; }
    /// Takes a new version for a change the index cannot see, such as an
    /// entry's object turning from HARD to SOFT.
    void markChanged();

  private:
    // Inclusive range of bucket coordinates.
    struct Range {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const Range& other) const;
        long long buckets() const;
    };

    struct Entry {
        Object* p_o = nullptr;
        // Insertion order: larger is newer.
        std::uint64_t order = 0;
        // Its world box, tested in place of the object's: the owner refiles
        // on every change.
        Box box;
        // Where it is filed; wide entries are in the wide list instead.
        Range range;
        bool wide = false;
        // The object's next newer entry, or -1.
        int next = -1;
        // Whether it is the object's oldest entry: at most one per object,
        // so an object's hint pointing here is this index's own.
        bool oldest = false;
    };

    // What a bucket holds of an entry: all a query needs, side by side, so
    // testing a bucket reads one stretch of memory.
    struct Filed {
        Object* p_o;
        std::uint64_t order;
        Box box;
    };
    // The copies filed in one slot, in no order. Most slots hold none or
    // one, so the first copy sits in the slot itself: testing a bucket reads
    // one cache line instead of following a pointer to the heap.
    class alignas(64) Bucket {
      public:
        template <typename Use> void forEach(Use use) const {
            if (!first.p_o) return;
            use(first);
            for (const Filed& copy : more)
                use(copy);
        }
        void push(const Filed& copy);
        // Takes out one copy of the entry; it must be there.
        void erase(std::uint64_t order);
        // Gives every copy of the entry the box.
        void setBox(std::uint64_t order, const Box& box);

      private:
        // Empty when its object is null; more holds copies only past it.
        Filed first{nullptr, 0, Box()};
        std::vector<Filed> more;
    };

    // The buckets a box reaches; false when the box is not finite or lies
    // beyond the grid's coordinates.
    bool rangeOf(const Box& box, Range& range) const;
    // Where a world box goes: true for the wide list, else the buckets in
    // range.
    bool isWide(const Box& box, Range& range) const;
    // The slot of the table that holds a bucket.
    Bucket& slotOf(int x, int y) const;
    // Calls use with every list that holds a copy of the entry: the wide
    // list, or the slot of each of its buckets.
    template <typename Use> void eachList(const Entry& entry, Use use);
    // Spreads the buckets over a table of this many slots.
    void resizeSlots(std::size_t size);
    void file(int entry);
    void unfile(int entry);
    int newEntry(Object* p_o);
    // The object's oldest entry, or -1 if it has none.
    int oldestEntry(const Object* p_o) const;
    void makeOldest(int entry);
    void test(const Filed& filed, const Object* p_exclude, const Box& box) const;
    ObjectList inOrder() const;

    float bucket_size;
    std::uint64_t version = 0;
    std::vector<Entry> entries;
    std::vector<int> free_entries;
    int count = 0;
    std::uint64_t next_order = 0;
    // The oldest entry of every object in the index.
    std::unordered_map<const Object*, int> first_entry;
    // Entries by bucket, a power of two of slots; buckets that share a slot
    // share its list, and a query's exact test sorts them out.
    mutable std::vector<Bucket> slots;
    // Entries too large or too far out to file in buckets: every query
    // tests them.
    Bucket wide_entries;

    // Scratch of the queries, kept to avoid allocating per query. An entry
    // met in several buckets is found several times, once after sorting.
    mutable std::vector<Filed> hits;
};

} // namespace zv
