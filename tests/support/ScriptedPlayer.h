#pragma once
// A restless stand-in for the player, for long unattended runs of the game:
// each step it sends the InputManager what a player's hands would cause (A
// or D held for a while, clicks, now and then P, rarely a short pause with
// Esc, rarely Q) and, after its budget of steps, sets game over. Its hands
// are outside the game: a pause does not hold them. Its own generator, fixedly seeded, makes
// the script the same on every run and leaves the game's random draws alone.
// Header-only, so the benchmarks can use it without the test support library.

#include <random>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputManager.h"
#include "engine/world/Object.h"

namespace zv::test {

class ScriptedPlayer : public Object {
  public:
    // The world owns the player like any object; read its counts before
    // the world shuts down.
    explicit ScriptedPlayer(int step_budget, unsigned seed = 1)
        : budget(step_budget), generator(seed) {
        setType("ScriptedPlayer");
        setSolidness(SPECTRAL);
        setVisible(false);
        setPausable(false);
        registerInterest(STEP_EVENT);
    }

    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != STEP_EVENT) return 0;
        if (steps < budget) {
            steps++;
            play();
        }
        if (steps >= budget) GameManager::getInstance().setGameOver();
        return 1;
    }

    int getSteps() const { return steps; }
    bool isDone() const { return steps >= budget; }

  private:
    // One step of input. The odds: a new hold (or none) every 40 steps, a
    // click every 4, P every 20, a pause every 1000 and Q every 2000 steps
    // on average. P comes as a held key, which starts a game from the start
    // screen but never pauses one: the games run as long as without pauses.
    void play() {
        if (chance(40)) changeHeldKey();
        if (held != Keyboard::UNDEFINED_KEY) key(held, KEY_HELD);
        if (chance(4)) click(chance(10) ? Mouse::RIGHT : Mouse::LEFT);
        if (chance(8)) mouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON);
        if (chance(20)) key(Keyboard::P, KEY_HELD);
        if (resume_in > 0 && --resume_in == 0) {
            key(Keyboard::ESCAPE, KEY_PRESSED);
        } else if (resume_in == 0 && chance(1000)) {
            key(Keyboard::ESCAPE, KEY_PRESSED);
            resume_in = PAUSE_STEPS;
        }
        if (chance(2000)) key(Keyboard::Q, KEY_PRESSED);
    }

    void changeHeldKey() {
        constexpr Keyboard::Key CHOICES[] = {Keyboard::UNDEFINED_KEY, Keyboard::A, Keyboard::D};
        if (held != Keyboard::UNDEFINED_KEY) key(held, KEY_RELEASED);
        held = CHOICES[generator() % 3];
        if (held != Keyboard::UNDEFINED_KEY) key(held, KEY_PRESSED);
    }

    void click(MouseButton button) {
        mouse(CLICKED, button);
        mouse(PRESSED, button); // the button is down in its first frame too
    }

    static void key(Keyboard::Key which, KeyboardAction action) {
        EventKeyboard keyboard;
        keyboard.setKey(which);
        keyboard.setKeyboardAction(action);
        InputManager::getInstance().onEvent(&keyboard);
    }

    void mouse(MouseAction action, MouseButton button) {
        EventMouse event;
        event.setMouseAction(action);
        event.setMouseButton(button);
        const float x = generator() % 80; // one draw after the other, in a fixed order
        const float y = generator() % 24;
        event.setMousePosition(Vector(x, y));
        InputManager::getInstance().onEvent(&event);
    }

    // True once in `in` calls, on average.
    bool chance(unsigned in) { return generator() % in == 0; }

    // Steps a pause lasts: Esc again then resumes the game.
    static constexpr int PAUSE_STEPS = 30;

    int budget;
    int steps = 0;
    Keyboard::Key held = Keyboard::UNDEFINED_KEY;
    // Steps until Esc ends the pause under way; 0 while there is none.
    int resume_in = 0;
    std::minstd_rand generator;
};

} // namespace zv::test
