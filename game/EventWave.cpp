/*
 * Sets only the type string by which handlers recognise the event.
 */
#include "game/EventWave.h"

EventWave::EventWave() {
    setType(WAVE_EVENT);
}
