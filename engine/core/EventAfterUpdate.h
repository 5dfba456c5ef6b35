#pragma once
/// \class zv::EventAfterUpdate
/// Sent once per game-loop iteration right after the world's update and
/// before it is drawn: objects have moved, collided and the deleted ones
/// are gone, so what the step made is final. The place to pass a step's
/// outcome on (a networked host sends its changes here, in the step that
/// made them). Carries the same step count as that iteration's step event.

#include "engine/core/EventStep.h"

namespace zv {

const std::string AFTER_UPDATE_EVENT = "zv-after-update";

class EventAfterUpdate : public EventStep {
  public:
    explicit EventAfterUpdate(int step_count = 0);
};

} // namespace zv
