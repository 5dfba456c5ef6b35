// A view object and events: a score display on the screen, changed by
// "zv-view" events, and keyboard input that sends them.
//
// Space adds 10 points, and every second adds 1 more; Q quits (DemoEnd
// hears Q: every object registered for an event type gets each event).

#include <string>

#include "engine/animation/ViewObject.h"
#include "engine/core/EventStep.h"
#include "engine/core/EventView.h"
#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "examples/DemoEnd.h"

// The score display's label; a "zv-view" event changes the view objects
// whose label equals the event's tag.
const std::string POINTS = "Points";

// About a second at the default 33 ms per step.
const int STEPS_PER_SECOND = 30;

void addPoints(int points) {
    // true: add to the display's value instead of replacing it.
    const zv::EventView add(POINTS, points, true);
    // Every view object registers for "zv-view" with the world manager,
    // which hands the event to each of them.
    zv::WorldManager::getInstance().onEvent(&add);
}

// Turns keys and time into points; has no picture of its own.
class Scorer : public zv::Object {
  public:
    Scorer() {
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        // registerInterest picks the manager that sends the event type: the
        // input manager for keys, the game manager for steps.
        registerInterest(zv::KEYBOARD_EVENT);
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::KEYBOARD_EVENT) {
            const auto* p_key = static_cast<const zv::EventKeyboard*>(p_e);
            // A held key sends KEY_HELD every step: count only the press.
            if (p_key->getKey() == zv::Keyboard::SPACE &&
                p_key->getKeyboardAction() == zv::KEY_PRESSED)
                addPoints(10);
            return 1;
        }
        if (p_e->getType() == zv::STEP_EVENT) {
            const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
            if (step > 0 && step % STEPS_PER_SECOND == 0) addPoints(1);
            return 1;
        }
        return 0;
    }
};

int main() {
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return 1;
    }
    // View objects stay at their place on the screen, whatever the view of
    // the world shows. This one shows "Points" and its value, framed.
    zv::ViewObject* p_points = new zv::ViewObject;
    p_points->setViewString(POINTS);
    p_points->setValue(0);
    p_points->setColor(zv::YELLOW);
    p_points->setLocation(zv::CENTER_CENTER);
    // This one shows a text alone: no value, no border.
    zv::ViewObject* p_keys = new zv::ViewObject;
    p_keys->setViewString("Space: 10 points   Q: quit");
    p_keys->setDrawValue(false);
    p_keys->setBorder(false);
    p_keys->setLocation(zv::BOTTOM_CENTER);
    new Scorer;
    // A demo: it ends by itself after 300 steps (10 seconds), or on Q.
    new DemoEnd(300);
    game.run();
    game.shutDown();
    return 0;
}
