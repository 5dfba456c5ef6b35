/*
 * Keeps the held keys in one vector in the order they went down, each with the time of its last
 * report, by which expire() judges it.
 */
#include "engine/display/detail/HeldKeys.h"

#include <algorithm>

namespace zv {

bool HeldKeys::press(Keyboard::Key key, int64_t now_ms, bool until_released) {
    for (Held& down : held) {
        if (down.key != key) continue;
        down.last_ms = now_ms;
        down.repeating = true;
        down.until_released = until_released;
        return false;
    }
    held.push_back({key, now_ms, false, until_released});
    return true;
}

bool HeldKeys::release(Keyboard::Key key) {
    const auto down =
        std::find_if(held.begin(), held.end(), [key](const Held& h) { return h.key == key; });
    if (down == held.end()) return false;
    held.erase(down);
    return true;
}

void HeldKeys::expire(int64_t now_ms, std::vector<Keyboard::Key>& released) {
    // The comparisons are strict: a lone byte at 1000 still counts as down at 1500 and as up at
    // 1501.
    const auto stopped = [now_ms](const Held& down) {
        if (down.until_released) return now_ms - down.last_ms > RELEASE_LOST_MS;
        const int64_t gap = down.repeating ? REPEAT_GAP_MS : FIRST_REPEAT_MS;
        return now_ms - down.last_ms > gap;
    };
    // Reported before the removal, as remove_if leaves unspecified values in the tail it cuts off.
    for (const Held& down : held)
        if (stopped(down)) released.push_back(down.key);
    held.erase(std::remove_if(held.begin(), held.end(), stopped), held.end());
}

void HeldKeys::releaseAll(std::vector<Keyboard::Key>& released) {
    for (const Held& down : held)
        released.push_back(down.key);
    held.clear();
}

} // namespace zv
