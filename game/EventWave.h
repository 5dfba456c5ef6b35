#pragma once
// The end of a wave: sent through the WorldManager when the last enemy of a
// formation, or the boss, is destroyed. The hero then schedules the next
// wave; boss bullets and falling power-ups remove themselves.

#include <string>

#include "engine/core/Event.h"

const std::string WAVE_EVENT = "wave";

class EventWave : public zv::Event {
  public:
    EventWave();
};
