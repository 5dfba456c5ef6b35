#include "engine/display/InputState.h"

namespace zv {

namespace {

bool isFollowed(Keyboard::Key key) {
    return key >= 0 && key < InputState::KEY_SLOTS;
}

bool isButton(Mouse::Button button) {
    return button >= Mouse::LEFT && button <= Mouse::MIDDLE;
}

} // namespace

void InputState::note(const EventKeyboard& keyboard) {
    const Keyboard::Key key = keyboard.getKey();
    if (!isFollowed(key)) return;
    KeyState& state = keys[key];
    switch (keyboard.getKeyboardAction()) {
    case KEY_PRESSED:
        state = {true, -1};
        break;
    case KEY_HELD:
        state = {true, frame};
        break;
    case KEY_RELEASED:
        state = {false, -1};
        break;
    default:
        break;
    }
}

void InputState::note(const EventMouse& mouse) {
    mouse_position = mouse.getMousePosition();
    const MouseAction action = mouse.getMouseAction();
    if ((action == CLICKED || action == PRESSED) && isButton(mouse.getMouseButton()))
        button_frames[mouse.getMouseButton()] = frame;
}

void InputState::endFrame() {
    frame++;
}

// While a frame's input is sent, what the frame before said still holds
// until this one says otherwise; between frames, what the last one said.
bool InputState::isKeyDown(Keyboard::Key key) const {
    if (!isFollowed(key)) return false;
    const KeyState& state = keys[key];
    return state.down && (state.held_frame < 0 || state.held_frame >= frame - 1);
}

bool InputState::isButtonDown(Mouse::Button button) const {
    return isButton(button) && button_frames[button] >= frame - 1;
}

} // namespace zv
