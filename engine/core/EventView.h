#pragma once
// Changes the value of the view objects whose tag matches; sent through
// the world manager's onEvent.

#include "engine/core/Event.h"

namespace zv {

const std::string VIEW_EVENT = "zv-view";

class EventView : public Event {
  public:
    // With delta set the value is added to the view's value, else it replaces it.
    EventView(std::string tag, int value, bool delta);

    std::string getTag() const;
    int getValue() const;
    bool getDelta() const;

  private:
    std::string tag;
    int value;
    bool delta;
};

} // namespace zv
