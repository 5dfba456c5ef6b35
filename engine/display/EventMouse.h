#pragma once
/// \class zv::EventMouse
/// The pointer moved, or a mouse button went down or is down during this
/// frame. Positions are in character cells of the window (view, not world,
/// coordinates).

#include "engine/core/Event.h"
#include "engine/core/Vector.h"

namespace zv {

const std::string MOUSE_EVENT = "zv-mouse";

/// What the mouse did.
enum MouseAction {
    UNDEFINED_MOUSE_ACTION = -1,
    CLICKED, ///< a button went down
    PRESSED, ///< a button is down during this frame
    MOVED,
};

namespace Mouse {

/// The mouse buttons.
enum Button {
    UNDEFINED_MOUSE_BUTTON = -1,
    LEFT,
    RIGHT,
    MIDDLE,
};

} // namespace Mouse

using MouseButton = Mouse::Button;

class EventMouse : public Event {
  public:
    EventMouse();

    MouseAction getMouseAction() const;
    void setMouseAction(MouseAction new_mouse_action);
    MouseButton getMouseButton() const;
    void setMouseButton(MouseButton new_mouse_button);
    /// In character cells of the window.
    Vector getMousePosition() const;
    void setMousePosition(Vector new_mouse_xy);

  private:
    MouseAction mouse_action = UNDEFINED_MOUSE_ACTION;
    MouseButton mouse_button = Mouse::UNDEFINED_MOUSE_BUTTON;
    Vector mouse_xy;
};

} // namespace zv
