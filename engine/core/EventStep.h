#pragma once
/// \class zv::EventStep
/// Sent once per game-loop iteration to objects registered for it.

#include "engine/core/Event.h"

namespace zv {

const std::string STEP_EVENT = "zv-step";

class EventStep : public Event {
  public:
    explicit EventStep(int step_count = 0);
    /// The game loop's step count when the event was sent.
    int getStepCount() const;

  private:
    int step_count;
};

} // namespace zv
