#include "engine/core/Random.h"

#include <cstdint>
#include <cstdlib>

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
