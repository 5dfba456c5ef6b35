#pragma once
// An object that records every keyboard and mouse event it is sent, in
// order. It registers with the InputManager itself, so it works whether or
// not Object::registerInterest routes input types there.

#include <vector>

#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputManager.h"
#include "engine/world/Object.h"

namespace zv::test {

class InputProbe : public Object {
  public:
    InputProbe() {
        InputManager::getInstance().registerInterest(this, KEYBOARD_EVENT);
        InputManager::getInstance().registerInterest(this, MOUSE_EVENT);
    }
    ~InputProbe() override {
        InputManager::getInstance().unregisterInterest(this, MOUSE_EVENT);
        InputManager::getInstance().unregisterInterest(this, KEYBOARD_EVENT);
    }

    int eventHandler(const Event* p_e) override {
        if (p_e->getType() == KEYBOARD_EVENT) {
            keys.push_back(*static_cast<const EventKeyboard*>(p_e));
            return 1;
        }
        if (p_e->getType() == MOUSE_EVENT) {
            mice.push_back(*static_cast<const EventMouse*>(p_e));
            return 1;
        }
        return 0;
    }

    void clear() {
        keys.clear();
        mice.clear();
    }

    std::vector<EventKeyboard> keys;
    std::vector<EventMouse> mice;
};

} // namespace zv::test
