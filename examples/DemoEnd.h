#pragma once
// Ends an example's game loop when Q is pressed, or by itself after a number
// of steps: the examples are demos, and their tests run them unattended.
// Every example creates one in main().

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/world/Object.h"

class DemoEnd : public zv::Object {
  public:
    explicit DemoEnd(int steps) : steps_left(steps) {
        // Not part of the scene: it never collides and is never drawn.
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        // The game manager sends a step event once per loop iteration, the
        // input manager a keyboard event for every key that goes down,
        // comes up or is held.
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::KEYBOARD_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            if (--steps_left == 0) zv::GameManager::getInstance().setGameOver();
            return 1;
        }
        if (p_e->getType() == zv::KEYBOARD_EVENT) {
            const auto* p_key = static_cast<const zv::EventKeyboard*>(p_e);
            if (p_key->getKey() == zv::Keyboard::Q && p_key->getKeyboardAction() == zv::KEY_PRESSED)
                zv::GameManager::getInstance().setGameOver();
            return 1;
        }
        return 0;
    }

  private:
    int steps_left;
};
