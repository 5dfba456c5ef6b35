#pragma once
/// \class zv::Clock
/// A stopwatch in microseconds over a steady (monotonic) time source.

#include <cstdint>

namespace zv {

class Clock {
  public:
    /// Marks the current time.
    Clock();

    /// Microseconds since the previous mark; moves the mark to now.
    int delta();
    /// Microseconds since the previous mark; the mark stays.
    int split() const;

  private:
    int64_t previous_time;
};

} // namespace zv
