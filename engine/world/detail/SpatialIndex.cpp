#include "engine/world/detail/SpatialIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/world/Object.h"
#include "engine/world/WorldGeometry.h"

namespace zv {

namespace {

// An entry reaching more buckets than this goes to the wide list: filing a
// huge box bucket by bucket would cost more than testing it every query.
constexpr long long MAX_BUCKETS_PER_ENTRY = 64;

// Bucket coordinates stay well inside int; a box beyond them is wide.
constexpr double COORDINATE_LIMIT = 1 << 30;

// The table never shrinks below this many slots.
constexpr std::size_t MIN_SLOTS = 64;

// The buckets from start to end on one axis. Both ends are the floats the
// intersection test compares, so a box that meets another by that test
// shares a bucket with it. A negative extent makes the box reach from its
// far edge to its corner.
bool axisRange(float start, float end, float bucket_size, int& first, int& last) {
    if (!std::isfinite(start) || !std::isfinite(end)) return false;
    const double low = std::floor(std::min(start, end) / static_cast<double>(bucket_size));
    const double high = std::floor(std::max(start, end) / static_cast<double>(bucket_size));
    if (low < -COORDINATE_LIMIT || high > COORDINATE_LIMIT) return false;
    first = static_cast<int>(low);
    last = static_cast<int>(high);
    return true;
}

} // namespace

void SpatialIndex::Bucket::push(const Filed& copy) {
    if (first.p_o)
        more.push_back(copy);
    else
        first = copy;
}

void SpatialIndex::Bucket::erase(std::uint64_t order) {
    // Order within a bucket does not matter: queries sort what they find.
    Filed* found = &first;
    if (first.order != order)
        found = &*std::find_if(more.begin(), more.end(),
                               [order](const Filed& copy) { return copy.order == order; });
    if (more.empty()) {
        first.p_o = nullptr;
        return;
    }
    *found = more.back();
    more.pop_back();
}

void SpatialIndex::Bucket::setBox(std::uint64_t order, const Box& box) {
    if (first.order == order) first.box = box;
    for (Filed& copy : more)
        if (copy.order == order) copy.box = box;
}

bool SpatialIndex::Range::operator==(const Range& other) const {
    return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
}

long long SpatialIndex::Range::buckets() const {
    return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1);
}

SpatialIndex::SpatialIndex(float init_bucket_size)
    : bucket_size(init_bucket_size), slots(MIN_SLOTS) {
    markChanged();
}

int SpatialIndex::insert(Object* p_o) {
    if (!p_o) return -1;
    const int entry = newEntry(p_o);
    auto [first, inserted] = first_entry.emplace(p_o, entry);
    if (inserted) {
        makeOldest(entry);
    } else {
        // Listed again: the new entry is the object's newest.
        int last = first->second;
        while (entries[last].next != -1)
            last = entries[last].next;
        entries[last].next = entry;
    }
    file(entry);
    count++;
    markChanged();
    if (static_cast<std::size_t>(count) * 2 > slots.size()) resizeSlots(slots.size() * 2);
    return 0;
}

int SpatialIndex::remove(Object* p_o) {
    auto first = first_entry.find(p_o);
    if (first == first_entry.end()) return -1;
    const int entry = first->second;
    const int next = entries[entry].next;
    if (next == -1) {
        first_entry.erase(first);
    } else {
        first->second = next;
        makeOldest(next);
    }
    unfile(entry);
    entries[entry] = Entry();
    free_entries.push_back(entry);
    count--;
    markChanged();
    if (slots.size() > MIN_SLOTS && static_cast<std::size_t>(count) * 8 < slots.size())
        resizeSlots(slots.size() / 2);
    return 0;
}

void SpatialIndex::refile(const Object* p_o) {
    const int first = oldestEntry(p_o);
    if (first == -1) return;
    markChanged();
    const Box box = getWorldBox(p_o);
    for (int entry = first; entry != -1; entry = entries[entry].next) {
        Entry& filed = entries[entry];
        Range range;
        const bool wide = isWide(box, range);
        if (wide != filed.wide || (!wide && !(range == filed.range))) {
            unfile(entry);
            file(entry);
            continue;
        }
        // Most moves stay within the same buckets: only the copies' boxes
        // change.
        filed.box = box;
        const std::uint64_t order = filed.order;
        eachList(filed, [order, &box](Bucket& list) { list.setBox(order, box); });
    }
}

void SpatialIndex::markChanged() {
    // One counter for every index, so a new index never repeats the version
    // of one that is gone.
    static std::uint64_t last_version = 0;
    version = ++last_version;
}

ObjectList SpatialIndex::touching(const Object* p_exclude, const Box& box) const {
    hits.clear();
    Range range;
    if (!rangeOf(box, range) || range.buckets() > count) {
        // A box this large reaches more buckets than there are entries.
        for (const Entry& entry : entries)
            if (entry.p_o) test(Filed{entry.p_o, entry.order, entry.box}, p_exclude, box);
        return inOrder();
    }
    for (int x = range.x0; x <= range.x1; x++)
        for (int y = range.y0; y <= range.y1; y++)
            slotOf(x, y).forEach([&](const Filed& filed) { test(filed, p_exclude, box); });
    wide_entries.forEach([&](const Filed& filed) { test(filed, p_exclude, box); });
    return inOrder();
}

ObjectList SpatialIndex::toList() const {
    hits.clear();
    for (const Entry& entry : entries)
        if (entry.p_o) hits.push_back(Filed{entry.p_o, entry.order, entry.box});
    return inOrder();
}

bool SpatialIndex::rangeOf(const Box& box, Range& range) const {
    const Vector corner = box.getCorner();
    // The far edges summed in float, as the intersection test sums them.
    const float x_end = corner.getX() + box.getHorizontal();
    const float y_end = corner.getY() + box.getVertical();
    return axisRange(corner.getX(), x_end, bucket_size, range.x0, range.x1) &&
           axisRange(corner.getY(), y_end, bucket_size, range.y0, range.y1);
}

bool SpatialIndex::isWide(const Box& box, Range& range) const {
    return !rangeOf(box, range) || range.buckets() > MAX_BUCKETS_PER_ENTRY;
}

SpatialIndex::Bucket& SpatialIndex::slotOf(int x, int y) const {
    // Neighbouring buckets differ in a few low bits of each coordinate: mix
    // them into all the bits the table uses.
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
                        static_cast<std::uint32_t>(y);
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return slots[key & (slots.size() - 1)];
}

template <typename Use> void SpatialIndex::eachList(const Entry& entry, Use use) {
    if (entry.wide) {
        use(wide_entries);
        return;
    }
    for (int x = entry.range.x0; x <= entry.range.x1; x++)
        for (int y = entry.range.y0; y <= entry.range.y1; y++)
            use(slotOf(x, y));
}

void SpatialIndex::resizeSlots(std::size_t size) {
    slots.assign(size, Bucket());
    for (const Entry& entry : entries) {
        if (!entry.p_o || entry.wide) continue;
        const Filed copy{entry.p_o, entry.order, entry.box};
        eachList(entry, [&copy](Bucket& list) { list.push(copy); });
    }
}

void SpatialIndex::file(int entry) {
    Entry& filed = entries[entry];
    filed.box = getWorldBox(filed.p_o);
    filed.wide = isWide(filed.box, filed.range);
    const Filed copy{filed.p_o, filed.order, filed.box};
    eachList(filed, [&copy](Bucket& list) { list.push(copy); });
}

void SpatialIndex::unfile(int entry) {
    const std::uint64_t order = entries[entry].order;
    eachList(entries[entry], [order](Bucket& list) { list.erase(order); });
}

int SpatialIndex::newEntry(Object* p_o) {
    Entry fresh;
    fresh.p_o = p_o;
    fresh.order = next_order++;
    if (free_entries.empty()) {
        entries.push_back(fresh);
        return static_cast<int>(entries.size()) - 1;
    }
    const int entry = free_entries.back();
    free_entries.pop_back();
    entries[entry] = fresh;
    return entry;
}

int SpatialIndex::oldestEntry(const Object* p_o) const {
    const int hint = p_o->index_hint;
    if (hint >= 0 && static_cast<std::size_t>(hint) < entries.size() && entries[hint].p_o == p_o &&
        entries[hint].oldest)
        return hint;
    auto first = first_entry.find(p_o);
    if (first == first_entry.end()) return -1;
    // Another index wrote the hint since: take it back.
    p_o->index_hint = first->second;
    return first->second;
}

void SpatialIndex::makeOldest(int entry) {
    entries[entry].oldest = true;
    entries[entry].p_o->index_hint = entry;
}

void SpatialIndex::test(const Filed& filed, const Object* p_exclude, const Box& box) const {
    if (filed.p_o != p_exclude && boxesIntersect(box, filed.box)) hits.push_back(filed);
}

ObjectList SpatialIndex::inOrder() const {
    auto older = [](const Filed& a, const Filed& b) { return a.order < b.order; };
    auto same = [](const Filed& a, const Filed& b) { return a.order == b.order; };
    std::sort(hits.begin(), hits.end(), older);
    hits.erase(std::unique(hits.begin(), hits.end(), same), hits.end());
    ObjectList list;
    for (const Filed& hit : hits)
        list.insert(hit.p_o);
    return list;
}

} // namespace zv
