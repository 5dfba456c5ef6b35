#pragma once
// Input as a player's hands would cause it, sent through the InputManager
// to the objects registered for it. Header-only, so the benchmarks can use
// it without the test support library.

#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputManager.h"

namespace zv::test {

inline void sendKey(Keyboard::Key key, KeyboardAction action) {
    EventKeyboard keyboard;
    keyboard.setKey(key);
    keyboard.setKeyboardAction(action);
    InputManager::getInstance().onEvent(&keyboard);
}

inline void sendLeftClick() {
    EventMouse mouse;
    mouse.setMouseAction(CLICKED);
    mouse.setMouseButton(Mouse::LEFT);
    InputManager::getInstance().onEvent(&mouse);
}

} // namespace zv::test
