#pragma once
// Sent once per game-loop iteration to objects registered for it.

#include "engine/core/Event.h"

namespace zv {

const std::string STEP_EVENT = "zv-step";

class EventStep : public Event {
  public:
    explicit EventStep(int step_count = 0);
    int getStepCount() const;

  private:
    int step_count;
};

} // namespace zv
