#include "engine/core/Random.h"

#include <cstdlib>

namespace zv {

// RAND_MAX + 1 is a power of two at least RANDOM_MAX + 1, so the remainder
// keeps every value equally likely.
int randomValue() {
    return std::rand() % (RANDOM_MAX + 1);
}

} // namespace zv
