/*
 * Reads a decimal int in the wider long long, where strtoll saturates, then clamps it.
 */
#include "engine/text/detail/readInt.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zv {

int readInt(const std::string& text) {
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

} // namespace zv
