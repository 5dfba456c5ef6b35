#include "engine/core/StateHash.h"

#include <cstring>

namespace zv {

void StateHash::add(std::string_view text) {
    add(static_cast<uint64_t>(text.size()));
    uint64_t word = 0;
    std::size_t i = 0;
    for (; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        add(word);
    }
    if (i == text.size()) return;
    word = 0;
    std::memcpy(&word, text.data() + i, text.size() - i);
    add(word);
}

uint64_t StateHash::value() const {
    // A final mix, so that states differing only in their last word are far apart.
    uint64_t x = state;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
}

} // namespace zv
