/*
 * Keeps the sign, the engine's pause and the effect shared with the other side in step by sending
 * each change through set(). Key presses reach it by way of eventHandler(), and endPause() uses it
 * before removing the object. The object is looked up in the world by its type, so no pointer to
 * it is kept here.
 */
#include "game/Pause.h"

#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/world/WorldManager.h"
#include "game/coop.h"

Pause::Pause(Control control) {
    setType("Pause");
    setViewString(control == Control::KEYS ? "Paused" : "Paused by the host");
    setDrawValue(false);
    setLocation(zv::CENTER_CENTER);
    setColor(zv::YELLOW);
    setVisible(false);
    // It must hear the key that resumes.
    setPausable(false);
    if (control == Control::KEYS) registerInterest(zv::KEYBOARD_EVENT);
}

void Pause::set(bool paused) {
    // Only a real change goes on: endPause() on a running game shares no GAME_RESUMED.
    if (paused == on) return;
    on = paused;
    setVisible(on);
    zv::GameManager::getInstance().setPaused(on);
    shareEffect(on ? GAME_PAUSED : GAME_RESUMED);
}

int Pause::eventHandler(const zv::Event* p_e) {
    if (p_e->getType() != zv::KEYBOARD_EVENT) return ViewObject::eventHandler(p_e);
    const auto* p_keyboard = static_cast<const zv::EventKeyboard*>(p_e);
    const zv::Keyboard::Key key = p_keyboard->getKey();
    // A held key toggles once: only its press counts.
    if ((key == zv::Keyboard::P || key == zv::Keyboard::ESCAPE) &&
        p_keyboard->getKeyboardAction() == zv::KEY_PRESSED)
        set(!on);
    return 1;
}

Pause* findPause() {
    for (zv::Object* p_o : zv::WorldManager::getInstance().objectsOfType("Pause"))
        if (auto* p_pause = dynamic_cast<Pause*>(p_o)) return p_pause;
    return nullptr;
}

void endPause() {
    Pause* p_pause = findPause();
    if (!p_pause) return;
    // Resume comes first: the engine's paused state is held by GameManager, not by this object.
    p_pause->set(false);
    // Inactive at once, so that the next game's is not taken for it.
    p_pause->setActive(false);
    zv::WorldManager::getInstance().markForDelete(p_pause);
}
