/*
 * Holds a key and its action for one keyboard event.
 */
#include "engine/display/EventKeyboard.h"

namespace zv {

// The range test relies on SPACE staying the first key code and BACKSPACE the last.
bool Keyboard::isReportedHeld(Key key) {
    return key != F11 && key != F12 && key >= SPACE && key <= BACKSPACE;
}

EventKeyboard::EventKeyboard() {
    setType(KEYBOARD_EVENT);
}

void EventKeyboard::setKey(Keyboard::Key new_key) {
    key = new_key;
}

Keyboard::Key EventKeyboard::getKey() const {
    return key;
}

void EventKeyboard::setKeyboardAction(KeyboardAction new_keyboard_action) {
    keyboard_action = new_keyboard_action;
}

KeyboardAction EventKeyboard::getKeyboardAction() const {
    return keyboard_action;
}

} // namespace zv
