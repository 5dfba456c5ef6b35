/*
 * Passes a fresh press of P on to the start screen, which must outlive this object as p_start is
 * used unchecked.
 */
#include "game/StartKey.h"

#include "engine/display/EventKeyboard.h"
#include "game/GameStart.h"

StartKey::StartKey(GameStart* p_start) : p_start(p_start) {
    setType("StartKey");
    setSolidness(zv::SPECTRAL);
    setVisible(false);
}

int StartKey::eventHandler(const zv::Event* p_e) {
    if (p_e->getType() != zv::KEYBOARD_EVENT) return 0;
    const auto* p_keyboard = static_cast<const zv::EventKeyboard*>(p_e);
    // The start screen is inactive while a game runs.
    if (p_keyboard->getKey() == zv::Keyboard::P &&
        p_keyboard->getKeyboardAction() == zv::KEY_PRESSED && p_start->isActive())
        p_start->start();
    // Other keys, and P during a game, also count as handled.
    return 1;
}
