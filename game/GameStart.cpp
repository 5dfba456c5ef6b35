#include "game/GameStart.h"

#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/resources/ResourceManager.h"
#include "game/Hero.h"
#include "game/Points.h"

GameStart::GameStart() {
    setType("GameStart");
    setSprite("gamestart");
    setLocation(zv::CENTER_CENTER);
    registerInterest(zv::KEYBOARD_EVENT);
    music = zv::ResourceManager::getInstance().getMusic("start music");
    playMusic();
}

int GameStart::eventHandler(const zv::Event* p_e) {
    if (p_e->getType() != zv::KEYBOARD_EVENT) return 0;
    const auto* p_keyboard = static_cast<const zv::EventKeyboard*>(p_e);
    switch (p_keyboard->getKey()) {
    case zv::Keyboard::P:
        start();
        break;
    case zv::Keyboard::Q:
        // Held or released, a Q from before the screen came back gave up
        // the game; only a new press quits.
        if (p_keyboard->getKeyboardAction() == zv::KEY_PRESSED) q_from_game = false;
        if (!q_from_game) zv::GameManager::getInstance().setGameOver(true);
        break;
    default:
        break;
    }
    return 1;
}

int GameStart::draw() {
    return zv::Object::draw();
}

void GameStart::playMusic() {
    if (music) music->play(true);
}

void GameStart::start() {
    new Hero;
    Points* p_points = new Points;
    p_points->setLocation(zv::TOP_LEFT);
    p_points->setViewString("Points");
    p_points->setColor(zv::YELLOW);
    p_points->setValue(0);
    if (music) music->pause();
    // Hidden and deaf until the game-over screen: a held P starts one game.
    setActive(false);
    q_from_game = true;
}
