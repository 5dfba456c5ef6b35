#pragma once
// The most heap the test program held through operator new since a mark,
// beyond what it held at the mark: what a piece of work cost in memory at
// its worst, whoever allocated it. The replay tests' program counts every
// operator new and delete for this.

#include <cstddef>

namespace zv::test {

class HeapPeak {
  public:
    // Marks now. One mark at a time: a new one restarts the peak.
    HeapPeak();
    std::size_t bytes() const;

  private:
    std::size_t held_at_mark;
};

} // namespace zv::test
