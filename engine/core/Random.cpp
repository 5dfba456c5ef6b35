#include "engine/core/Random.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/LogManager.h"

namespace zv {

namespace {

#if defined(__GLIBC__)
// A twin of rand()'s generator: the same kind and size of state, seeded alike.
struct Twin {
    char state[128];
    random_data data;
    bool watching;
};
Twin twin{};

void compareWithTwin(int value) {
    int32_t expected = 0;
    random_r(&twin.data, &expected);
    if (expected == value) return;
    twin.watching = false;
    LogManager::getInstance().writeLog(
        "randomValue(): Warning! rand() was drawn outside zv::randomValue() (std::rand?): "
        "this recording will not replay.");
}
#endif

// Bits of one randomValue() draw: RANDOM_MAX + 1 is 2^15.
constexpr int DRAW_BITS = 15;
static_assert(RANDOM_MAX + 1 == 1 << DRAW_BITS, "a draw is a whole number of bits");

// A value from 0 to span - 1, every one equally likely: as many draws as
// span needs, put side by side, and drawn afresh when they fall in the last,
// incomplete run of span values (a remainder alone would favour the low ones).
uint64_t below(uint64_t span) {
    int draws = 1;
    uint64_t values = uint64_t{1} << DRAW_BITS;
    while (values < span) {
        values <<= DRAW_BITS;
        draws++;
    }
    const uint64_t limit = values - values % span;
    for (;;) {
        uint64_t value = 0;
        for (int i = 0; i < draws; i++)
            value = value << DRAW_BITS | static_cast<uint64_t>(randomValue());
        if (value < limit) return value % span;
    }
}

} // namespace

// RAND_MAX + 1 is a power of two at least RANDOM_MAX + 1, so the remainder
// keeps every value equally likely.
int randomValue() {
    const int value = std::rand();
#if defined(__GLIBC__)
    if (twin.watching) compareWithTwin(value);
#endif
    return value % (RANDOM_MAX + 1);
}

int randomInt(int low, int high) {
    if (low > high) std::swap(low, high);
    // In 64 bits: the widest range, INT_MIN to INT_MAX, holds 2^32 values.
    const uint64_t span = static_cast<uint64_t>(int64_t{high} - int64_t{low}) + 1;
    return static_cast<int>(int64_t{low} + static_cast<int64_t>(below(span)));
}

float randomFloat(float low, float high) {
    if (low > high) std::swap(low, high);
    constexpr int FRACTION_BITS = 24;
    constexpr double STEPS = 1 << FRACTION_BITS;
    const double fraction = static_cast<double>(below(uint64_t{1} << FRACTION_BITS)) / STEPS;
    const auto value = static_cast<float>(low + (static_cast<double>(high) - low) * fraction);
    // Rounding to float can land on high itself, which the range leaves out.
    return value < high || low == high ? value : std::nextafter(high, low);
}

void watchRandomDraws([[maybe_unused]] int seed) {
#if defined(__GLIBC__)
    twin = Twin{};
    // rand() and random() share their generator; the one srand() seeds.
    initstate_r(static_cast<unsigned>(seed), twin.state, sizeof twin.state, &twin.data);
    twin.watching = true;
#endif
}

void stopWatchingRandomDraws() {
#if defined(__GLIBC__)
    twin.watching = false;
#endif
}

} // namespace zv
