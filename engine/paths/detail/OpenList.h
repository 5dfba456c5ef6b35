#pragma once
/// \class zv::OpenList
/// The cells a path search has reached but not yet expanded, kept as a binary
/// heap with an index from cell to heap slot. Cells are numbers from 0 up
/// (a search numbers its nodes so); the index grows to the largest cell
/// pushed. The best cell is the one with the smallest f; among equal f the
/// one reached most recently wins, so the heap picks exactly the cell a scan
/// of the cells in the order they were reached, from the last to the first,
/// keeping only strictly smaller f, would pick.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class OpenList {
  public:
    /// An empty list, with room made for the cells 0 to cell_count - 1.
    explicit OpenList(int cell_count = 0);

    bool isEmpty() const { return heap.empty(); }
    /// The cells in the list.
    int getCount() const { return static_cast<int>(heap.size()); }
    /// Whether the cell is in the list.
    bool contains(int cell) const {
        return cell < static_cast<int>(slot_of.size()) && slot_of[cell] >= 0;
    }

    /// Adds a cell that is not in the list; it counts as reached after every
    /// cell added before it.
    void push(int cell, float f);
    /// Gives a cell in the list a smaller or equal f. It keeps its place in the
    /// order of reaching.
    void lower(int cell, float f);
    /// Removes the best cell and returns it; -1 when the list is empty.
    int pop();
    /// Bytes held, for memory reports.
    std::size_t getBytes() const {
        return heap.capacity() * sizeof(Entry) + slot_of.capacity() * sizeof(int);
    }

  private:
    struct Entry {
        // f, then the order of reaching, newest first, packed so that one
        // comparison of numbers ranks two entries: smaller is chosen first.
        std::uint64_t rank;
        int cell;
    };

    // The order of reaching sits in the low half, complemented.
    static std::uint64_t rankOf(float f, std::uint64_t order_half);
    // Whether a is chosen before b.
    static bool isBetter(const Entry& a, const Entry& b) { return a.rank < b.rank; }
    void place(int slot, Entry entry);
    void siftUp(int slot);
    void siftDown(int slot);

    std::vector<Entry> heap;
    std::vector<int> slot_of; // heap slot of each cell, -1 when not in the list
    int next_order = 0;
};

} // namespace zv
