#include "engine/world/SpatialIndex.h"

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

std::uint64_t bucketKey(int x, int y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
           static_cast<std::uint32_t>(y);
}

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

bool SpatialIndex::Range::operator==(const Range& other) const {
    return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
}

long long SpatialIndex::Range::buckets() const {
    return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1);
}

std::size_t SpatialIndex::BucketHash::operator()(std::uint64_t key) const {
    // Neighbouring buckets differ in a few low bits of each half: mix them
    // into all the bits the table uses.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

SpatialIndex::SpatialIndex(float init_bucket_size) : bucket_size(init_bucket_size) {
}

int SpatialIndex::insert(Object* p_o) {
    if (!p_o) return -1;
    const int entry = newEntry(p_o);
    auto [first, inserted] = first_entry.emplace(p_o, entry);
    if (!inserted) {
        // Listed again: the new entry is the object's newest.
        int last = first->second;
        while (entries[last].next != -1)
            last = entries[last].next;
        entries[last].next = entry;
    }
    file(entry);
    count++;
    return 0;
}

int SpatialIndex::remove(Object* p_o) {
    auto first = first_entry.find(p_o);
    if (first == first_entry.end()) return -1;
    const int entry = first->second;
    if (entries[entry].next == -1)
        first_entry.erase(first);
    else
        first->second = entries[entry].next;
    unfile(entry);
    entries[entry] = Entry();
    free_entries.push_back(entry);
    count--;
    return 0;
}

void SpatialIndex::refile(const Object* p_o) {
    auto first = first_entry.find(p_o);
    if (first == first_entry.end()) return;
    for (int entry = first->second; entry != -1; entry = entries[entry].next) {
        Range range;
        const bool wide = isWide(p_o, range);
        // Most moves stay within the same buckets.
        if (wide == entries[entry].wide && (wide || range == entries[entry].range)) continue;
        unfile(entry);
        file(entry);
    }
}

ObjectList SpatialIndex::touching(const Object* p_exclude, const Box& box) const {
    hits.clear();
    query_stamp++;
    Range range;
    if (!rangeOf(box, range) || range.buckets() > count) {
        // A box this large reaches more buckets than there are entries.
        for (int entry = 0; entry < static_cast<int>(entries.size()); entry++)
            if (entries[entry].p_o) testEntry(entry, p_exclude, box);
        return inOrder();
    }
    for (int x = range.x0; x <= range.x1; x++)
        for (int y = range.y0; y <= range.y1; y++) {
            auto bucket = buckets.find(bucketKey(x, y));
            if (bucket == buckets.end()) continue;
            for (int entry : bucket->second)
                testEntry(entry, p_exclude, box);
        }
    for (int entry : wide_entries)
        testEntry(entry, p_exclude, box);
    return inOrder();
}

ObjectList SpatialIndex::toList() const {
    hits.clear();
    for (int entry = 0; entry < static_cast<int>(entries.size()); entry++)
        if (entries[entry].p_o) hits.push_back(entry);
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

bool SpatialIndex::isWide(const Object* p_o, Range& range) const {
    return !rangeOf(getWorldBox(p_o), range) || range.buckets() > MAX_BUCKETS_PER_ENTRY;
}

void SpatialIndex::file(int entry) {
    Entry& filed = entries[entry];
    filed.wide = isWide(filed.p_o, filed.range);
    if (filed.wide) {
        wide_entries.push_back(entry);
        return;
    }
    for (int x = filed.range.x0; x <= filed.range.x1; x++)
        for (int y = filed.range.y0; y <= filed.range.y1; y++)
            buckets[bucketKey(x, y)].push_back(entry);
}

void SpatialIndex::unfile(int entry) {
    // Order within a bucket does not matter: queries sort what they find.
    auto take_out = [entry](std::vector<int>& entries_of) {
        auto found = std::find(entries_of.begin(), entries_of.end(), entry);
        *found = entries_of.back();
        entries_of.pop_back();
    };
    const Entry& filed = entries[entry];
    if (filed.wide) {
        take_out(wide_entries);
        return;
    }
    for (int x = filed.range.x0; x <= filed.range.x1; x++)
        for (int y = filed.range.y0; y <= filed.range.y1; y++) {
            auto bucket = buckets.find(bucketKey(x, y));
            take_out(bucket->second);
            if (bucket->second.empty()) buckets.erase(bucket);
        }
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

void SpatialIndex::testEntry(int entry, const Object* p_exclude, const Box& box) const {
    const Entry& tested = entries[entry];
    if (tested.seen == query_stamp) return;
    tested.seen = query_stamp;
    if (tested.p_o != p_exclude && boxesIntersect(box, getWorldBox(tested.p_o)))
        hits.push_back(entry);
}

ObjectList SpatialIndex::inOrder() const {
    std::sort(hits.begin(), hits.end(),
              [this](int a, int b) { return entries[a].order < entries[b].order; });
    ObjectList list;
    for (int entry : hits)
        list.insert(entries[entry].p_o);
    return list;
}

} // namespace zv
