#pragma once
/// \class zv::EventView
/// Changes the value of the view objects whose tag matches; sent through
/// the world manager's onEvent.

#include "engine/core/Event.h"

namespace zv {

const std::string VIEW_EVENT = "zv-view";

class EventView : public Event {
  public:
    /// With delta set the value is added to the view's value, else it replaces it.
    EventView(std::string tag, int value, bool delta);

    /// The view string of the view objects the event is for.
    std::string getTag() const;
    int getValue() const;
    /// Whether the value is added to the view's value rather than replacing it.
    bool getDelta() const;

  private:
    std::string tag;
    int value;
    bool delta;
};

} // namespace zv
