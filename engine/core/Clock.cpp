#include "engine/core/Clock.h"

#include <algorithm>
#include <climits>

#include "engine/core/detail/Platform.h"

namespace zv {

namespace {

// An interval too long for an int (over 35 minutes) saturates instead of
// wrapping round to a negative time.
int toMicroseconds(int64_t interval) {
    return static_cast<int>(std::min<int64_t>(interval, INT_MAX));
}

} // namespace

Clock::Clock() : previous_time(platform::nowMicroseconds()) {
}

int Clock::delta() {
    int64_t now = platform::nowMicroseconds();
    int elapsed = toMicroseconds(now - previous_time);
    previous_time = now;
    return elapsed;
}

int Clock::split() const {
    return toMicroseconds(platform::nowMicroseconds() - previous_time);
}

} // namespace zv
