/*
 * Checks the object list, its iterator and the path through their return codes and contents, using
 * made-up pointers instead of real objects. The helpers build a list from a vector and turn one
 * back into a vector, by the iterator or by the begin/end range, so whole contents are compared at
 * once. Status results follow one convention: 0 for done, -1 for refused with the contents left as
 * they were. The list cases cover order, duplicates, growth and copying; the iterator cases change
 * the list in the middle of a walk; the path cases follow the index up to one past the last node.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/ObjectList.h"
#include "engine/world/ObjectListIterator.h"
#include "engine/world/Path.h"

namespace {

using zv::Object;
using zv::ObjectList;
using zv::ObjectListIterator;
using zv::Path;
using zv::Vector;

// Lists never dereference their pointers, so distinct fake addresses do.
Object* fake(int n) {
    // The base of 0x1000 keeps even fake(0) non-null, which the growth test needs since insert
    // refuses null. The step of 16 keeps the pointers apart: fake(1) is 0x1010, fake(2) is 0x1020.
    return reinterpret_cast<Object*>(static_cast<std::uintptr_t>(0x1000 + 16 * n));
}

// Insert's result is dropped here, so a null among the objects would be left out silently and the
// list would come out shorter than the vector.
ObjectList listOf(const std::vector<Object*>& objects) {
    ObjectList list;
    for (Object* p_o : objects)
        list.insert(p_o);
    return list;
}

// The entries as an iterator walk sees them.
std::vector<Object*> walk(const ObjectList& list) {
    std::vector<Object*> seen;
    ObjectListIterator it(&list);
    for (it.first(); !it.isDone(); it.next())
        seen.push_back(it.currentObject());
    return seen;
}

// Reads the range directly, without the iterator, so the list can be checked independently of
// ObjectListIterator.
std::vector<Object*> entries(const ObjectList& list) {
    return {list.begin(), list.end()};
}

TEST(ObjectList, NewListIsEmpty) {
    ObjectList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_TRUE(walk(list).empty());
}

TEST(ObjectList, InsertKeepsInsertionOrder) {
    ObjectList list = listOf({fake(1), fake(2), fake(3), fake(4), fake(5)});
    const std::vector<Object*> expected = {fake(1), fake(2), fake(3), fake(4), fake(5)};
    EXPECT_EQ(list.getCount(), 5);
    EXPECT_FALSE(list.isEmpty());
    EXPECT_EQ(walk(list), expected);
    EXPECT_EQ(entries(list), expected);
}

TEST(ObjectList, GrowsWithoutLimitKeepingOrder) {
    ObjectList list;
    std::vector<Object*> expected;
    for (int i = 0; i < 1000; i++) {
        ASSERT_EQ(list.insert(fake(i)), 0);
        expected.push_back(fake(i));
    }
    EXPECT_EQ(entries(list), expected);
}

TEST(ObjectList, InsertNullIsRefusedAndLeavesListUnchanged) {
    ObjectList list = listOf({fake(1)});
    EXPECT_EQ(list.insert(nullptr), -1);
    EXPECT_EQ(entries(list), std::vector<Object*>{fake(1)});
}

// Traced: 1 2 3 2 4 loses its first 2 and becomes 1 3 2 4. Removing 2 again, then the last entry
// 4, then the first entry 1, leaves only 3.
TEST(ObjectList, RemoveTakesFirstOccurrenceAndClosesTheGap) {
    ObjectList list = listOf({fake(1), fake(2), fake(3), fake(2), fake(4)});
    EXPECT_EQ(list.remove(fake(2)), 0);
    EXPECT_EQ(entries(list), (std::vector<Object*>{fake(1), fake(3), fake(2), fake(4)}));
    EXPECT_EQ(list.remove(fake(2)), 0);
    EXPECT_EQ(list.remove(fake(4)), 0);
    EXPECT_EQ(list.remove(fake(1)), 0);
    EXPECT_EQ(entries(list), std::vector<Object*>{fake(3)});
}

TEST(ObjectList, RemoveOfEqualPointerLeavesTheOtherOne) {
    ObjectList list = listOf({fake(7), fake(7)});
    EXPECT_EQ(list.remove(fake(7)), 0);
    EXPECT_EQ(entries(list), std::vector<Object*>{fake(7)});
}

TEST(ObjectList, RemoveAbsentOrFromEmptyFails) {
    ObjectList empty;
    EXPECT_EQ(empty.remove(fake(1)), -1);
    EXPECT_EQ(empty.remove(nullptr), -1);

    ObjectList list = listOf({fake(1), fake(2)});
    EXPECT_EQ(list.remove(fake(3)), -1);
    EXPECT_EQ(entries(list), (std::vector<Object*>{fake(1), fake(2)}));
}

TEST(ObjectList, ClearEmptiesAndListStaysUsable) {
    ObjectList list = listOf({fake(1), fake(2), fake(3)});
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.remove(fake(1)), -1);
    EXPECT_EQ(list.insert(fake(4)), 0);
    EXPECT_EQ(entries(list), std::vector<Object*>{fake(4)});
}

TEST(ObjectList, CopyOwnsItsOwnArray) {
    ObjectList original = listOf({fake(1), fake(2)});
    ObjectList copy(original);
    // The two lists now change in different ways. If they shared an array, closing the gap in the
    // original would also shift the copy's entries.
    original.remove(fake(1));
    original.insert(fake(3));
    copy.insert(fake(4));
    EXPECT_EQ(entries(original), (std::vector<Object*>{fake(2), fake(3)}));
    EXPECT_EQ(entries(copy), (std::vector<Object*>{fake(1), fake(2), fake(4)}));
}

TEST(ObjectList, CopyOfFullListCanGrow) {
    // Two entries fill two slots: the copy starts full and must grow.
    ObjectList copy(listOf({fake(1), fake(2)}));
    for (int i = 3; i <= 20; i++)
        ASSERT_EQ(copy.insert(fake(i)), 0);
    EXPECT_EQ(copy.getCount(), 20);
    EXPECT_EQ(entries(copy).front(), fake(1));
    EXPECT_EQ(entries(copy).back(), fake(20));
}

TEST(ObjectList, AssignmentReplacesEntriesEitherWay) {
    ObjectList small = listOf({fake(1)});
    ObjectList large = listOf({fake(2), fake(3), fake(4), fake(5), fake(6)});

    small = large;
    EXPECT_EQ(entries(small), entries(large));
    // Growing the target afterwards must not reach the source, which keeps its five entries.
    small.insert(fake(7));
    EXPECT_EQ(large.getCount(), 5);

    // The shrinking direction, five entries to one. The insert that follows must land right behind
    // fake(8), not behind leftovers of the longer contents.
    large = listOf({fake(8)});
    EXPECT_EQ(entries(large), std::vector<Object*>{fake(8)});
    large.insert(fake(9));
    EXPECT_EQ(entries(large), (std::vector<Object*>{fake(8), fake(9)}));
}

TEST(ObjectList, AssignmentToItselfKeepsEntries) {
    ObjectList list = listOf({fake(1), fake(2)});
    ObjectList& alias = list;
    // An assignment that dropped its old entries before reading the source would lose both of them
    // here.
    list = alias;
    EXPECT_EQ(entries(list), (std::vector<Object*>{fake(1), fake(2)}));
    EXPECT_EQ(list.insert(fake(3)), 0);
}

// The sum is plain concatenation: fake(2) is in both operands and so appears twice.
TEST(ObjectList, PlusAppendsTheOtherListAndLeavesBothAlone) {
    const ObjectList a = listOf({fake(1), fake(2)});
    const ObjectList b = listOf({fake(2), fake(3), fake(4)});
    ObjectList sum = a + b;
    EXPECT_EQ(entries(sum), (std::vector<Object*>{fake(1), fake(2), fake(2), fake(3), fake(4)}));
    EXPECT_EQ(a.getCount(), 2);
    EXPECT_EQ(b.getCount(), 3);
    EXPECT_EQ(entries(ObjectList() + a), entries(a));
    EXPECT_EQ(entries(a + ObjectList()), entries(a));
}

TEST(ObjectList, PlusWithItselfDoublesEveryEntry) {
    ObjectList list = listOf({fake(1), fake(2), fake(3)});
    // Both operands and the target are the same list, so the sum has to take three entries from
    // each side before the assignment replaces them.
    list = list + list;
    EXPECT_EQ(entries(list),
              (std::vector<Object*>{fake(1), fake(2), fake(3), fake(1), fake(2), fake(3)}));
}

TEST(ObjectListIterator, NextAtEndStaysAtEnd) {
    ObjectList list = listOf({fake(1)});
    ObjectListIterator it(&list);
    EXPECT_EQ(it.currentObject(), fake(1));
    it.next();
    it.next();
    EXPECT_TRUE(it.isDone());
    EXPECT_EQ(it.currentObject(), nullptr);

    // Had next run past the end, a new entry would be skipped.
    list.insert(fake(2));
    // Being done is judged against the list's present count, so an insert at the end revives a
    // finished iterator.
    EXPECT_FALSE(it.isDone());
    EXPECT_EQ(it.currentObject(), fake(2));

    it.first();
    EXPECT_EQ(it.currentObject(), fake(1));
}

TEST(ObjectListIterator, EmptyListIsDoneAtOnce) {
    ObjectList list;
    ObjectListIterator it(&list);
    EXPECT_TRUE(it.isDone());
    EXPECT_EQ(it.currentObject(), nullptr);
}

TEST(ObjectListIterator, SeesRemovalsFromTheWalkedList) {
    ObjectList list = listOf({fake(1), fake(2), fake(3)});
    ObjectListIterator it(&list);
    std::vector<Object*> seen;
    // Traced: slot 0 gives 1, whose removal leaves 2 3; slot 1 gives 3, whose removal leaves 2.
    // The walk is then at the end, with fake(2) never seen.
    for (it.first(); !it.isDone(); it.next()) {
        seen.push_back(it.currentObject());
        list.remove(it.currentObject());
    }
    // Each removal pulls the next entry into the current slot, which the
    // walk then steps over: this is why dispatch walks a copy.
    EXPECT_EQ(seen, (std::vector<Object*>{fake(1), fake(3)}));

    // The iterator stays bound to the list object, so it follows both the newly assigned contents
    // and the clear.
    list = listOf({fake(1), fake(2)});
    it.first();
    list.clear();
    EXPECT_TRUE(it.isDone());
    EXPECT_EQ(it.currentObject(), nullptr);
}

TEST(Path, EmptyPathIsDoneAndGivesZeroNode) {
    Path path;
    EXPECT_TRUE(path.isDone());
    // The zero vector could also be a real node, so isDone is what tells the end of a path apart.
    EXPECT_EQ(path.currentNode(), Vector(0, 0));
    path.next();
    EXPECT_EQ(path.getIndex(), 0);
}

TEST(Path, NextWalksTheNodesAndStopsAtTheEnd) {
    const std::vector<Vector> nodes = {Vector(1, 2), Vector(3, 4), Vector(5, 6)};
    Path path(nodes);
    for (const Vector& node : nodes) {
        EXPECT_FALSE(path.isDone());
        EXPECT_EQ(path.currentNode(), node);
        path.next();
    }
    EXPECT_TRUE(path.isDone());
    EXPECT_EQ(path.currentNode(), Vector(0, 0));
    path.next();
    // The end index equals the node count, 3, and a further next leaves it there.
    EXPECT_EQ(path.getIndex(), 3);
}

TEST(Path, NextReturnsAnIndependentCopy) {
    Path path({Vector(1, 1), Vector(2, 2)});
    // Next advances the path itself and also hands back its state after the step, so both stand at
    // index 1 before the copy goes its own way.
    Path copy = path.next();
    EXPECT_EQ(copy.getIndex(), 1);
    copy.next();
    copy.addNode(Vector(3, 3));
    EXPECT_EQ(path.getIndex(), 1);
    EXPECT_EQ(path.getNodeCount(), 2);
    EXPECT_EQ(copy.getIndex(), 2);
    EXPECT_EQ(copy.getNodeCount(), 3);
}

TEST(Path, SetIndexAcceptsOnlyExistingNodes) {
    Path path({Vector(1, 1), Vector(2, 2), Vector(3, 3)});
    struct Case {
        int index;
        int result;
    };
    // The order matters: 3 and 100 come after an accepted 2, showing that a refused index keeps
    // the last good one. 3 is the node count, a position next can reach but setIndex refuses. The
    // final 1 shows that moving backwards is allowed.
    const Case cases[] = {{-1, -1}, {0, 0}, {2, 0}, {3, -1}, {100, -1}, {1, 0}};
    int last_set = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(path.setIndex(c.index), c.result) << c.index;
        if (c.result == 0) last_set = c.index;
        EXPECT_EQ(path.getIndex(), last_set) << c.index;
    }
    EXPECT_EQ(path.currentNode(), Vector(2, 2));
    EXPECT_EQ(Path().setIndex(0), -1);
}

TEST(Path, ClearDropsNodesAndIndex) {
    Path path;
    path.addNode(Vector(1, 1));
    path.addNode(Vector(2, 2));
    // Moves the index off 0, so that the check after clear proves it was reset.
    path.next();
    path.clear();
    EXPECT_EQ(path.getNodeCount(), 0);
    EXPECT_EQ(path.getIndex(), 0);
    EXPECT_TRUE(path.isDone());
}

TEST(Path, AssignmentCopiesNodesAndIndex) {
    Path source({Vector(1, 1), Vector(2, 2)});
    // With the source at index 1, the target's own index 0 can't pass for a copied one.
    source.next();
    Path target({Vector(9, 9)});
    target = source;
    EXPECT_EQ(target.getNodes(), source.getNodes());
    EXPECT_EQ(target.getIndex(), 1);
    EXPECT_EQ(target.currentNode(), Vector(2, 2));
}

} // namespace
