/*
 * Keeps one pointer for the whole process, null until a relay is set.
 */
#include "engine/display/detail/SoundRelay.h"

namespace zv {

namespace {

SoundRelay* current_relay = nullptr;

} // namespace

void setSoundRelay(SoundRelay* relay) {
    current_relay = relay;
}

SoundRelay* getSoundRelay() {
    return current_relay;
}

} // namespace zv
