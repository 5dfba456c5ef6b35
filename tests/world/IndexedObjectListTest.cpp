// The scene graph's list with constant-time removal must answer exactly as
// the plain ObjectList does, through many insertions and removals (with
// duplicates, absent pointers and the compactions they cause).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Random.h"
#include "engine/world/ObjectList.h"
#include "engine/world/detail/IndexedObjectList.h"

namespace {

using zv::IndexedObjectList;
using zv::Object;
using zv::ObjectList;

// Lists never dereference their pointers, so distinct fake addresses do.
Object* fake(int n) {
    return reinterpret_cast<Object*>(static_cast<std::uintptr_t>(0x1000 + 16 * n));
}

std::vector<Object*> entries(const ObjectList& list) {
    return std::vector<Object*>(list.begin(), list.end());
}

TEST(IndexedObjectListTest, RandomInsertsAndRemovals_MatchTheObjectList) {
    std::srand(7);
    IndexedObjectList indexed;
    ObjectList plain;
    for (int operation = 0; operation < 20000; operation++) {
        // A small pool of pointers gives duplicates and absent removals;
        // more removals than insertions in some stretches empty the list.
        Object* p_o = fake(zv::randomValue() % 300);
        const bool removing = zv::randomValue() % 100 < (operation / 2000 % 2 ? 70 : 40);
        const int indexed_result = removing ? indexed.remove(p_o) : indexed.insert(p_o);
        const int plain_result = removing ? plain.remove(p_o) : plain.insert(p_o);
        ASSERT_EQ(indexed_result, plain_result) << operation;
        ASSERT_EQ(indexed.getCount(), plain.getCount()) << operation;
        if (operation % 97 == 0) {
            ASSERT_EQ(entries(indexed.toList()), entries(plain)) << operation;
        }
    }
    EXPECT_EQ(entries(indexed.toList()), entries(plain));
    EXPECT_EQ(indexed.insert(nullptr), -1);
}

} // namespace
