#pragma once
/// \class zv::EventOut
/// Sent straight to an object whose box leaves the world boundary.

#include "engine/core/Event.h"

namespace zv {

const std::string OUT_EVENT = "zv-out";

class EventOut : public Event {
  public:
    EventOut();
};

} // namespace zv
