/*
 * Carries one mouse action with its button and position. The constructor sets just the event type;
 * until the setters run, action and button are undefined and the position is (0, 0).
 */
#include "engine/display/EventMouse.h"

namespace zv {

EventMouse::EventMouse() {
    setType(MOUSE_EVENT);
}

MouseAction EventMouse::getMouseAction() const {
    return mouse_action;
}

void EventMouse::setMouseAction(MouseAction new_mouse_action) {
    mouse_action = new_mouse_action;
}

MouseButton EventMouse::getMouseButton() const {
    return mouse_button;
}

void EventMouse::setMouseButton(MouseButton new_mouse_button) {
    mouse_button = new_mouse_button;
}

Vector EventMouse::getMousePosition() const {
    return mouse_xy;
}

void EventMouse::setMousePosition(Vector new_mouse_xy) {
    mouse_xy = new_mouse_xy;
}

} // namespace zv
