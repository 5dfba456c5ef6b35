#include "game/GameOver.h"

#include "engine/animation/Sprite.h"
#include "engine/core/EventStep.h"
#include "engine/display/EventKeyboard.h"
#include "engine/world/WorldManager.h"
#include "game/GameStart.h"
#include "game/Pause.h"
#include "game/Points.h"
#include "game/coop.h"
#include "game/playSound.h"

namespace {

// What a game leaves behind; the score display and the power-up label are
// view objects of the default type. A hero still here is the partner's.
bool isLeftOfAGame(const std::string& type) {
    return type == "ViewObject" || type == "Hero" || type == "Enemy" || type == "Bullet" ||
           type == "EnemyBullet" || type == "PowerUp" || type == "Boss";
}

} // namespace

GameOver::GameOver() {
    setType("GameOver");
    if (setSprite("gameover") == 0) {
        const zv::Sprite* p_sprite = getAnimation().getSprite();
        time_to_live = p_sprite->getFrameCount() * p_sprite->getSlowdown();
    }
    setLocation(zv::CENTER_CENTER);
    // The game is lost: nothing left to pause, nothing more to score.
    endPause();
    if (Points* p_points = findPoints()) {
        p_points->showFinal();
        final_score = p_points->getValue();
    }
    registerInterest(zv::STEP_EVENT);
    registerInterest(zv::KEYBOARD_EVENT);
    playSound("game over");
}

GameOver::~GameOver() {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    for (zv::Object* p_o : world.getAllObjects(true)) {
        if (isLeftOfAGame(p_o->getType())) world.markForDelete(p_o);
        if (p_o->getType() != "GameStart") continue;
        p_o->setActive(true);
        if (auto* p_start = dynamic_cast<GameStart*>(p_o)) p_start->gameEnded(final_score);
    }
    shareEffect(finalScoreEffect(final_score));
    shareEffect(GAME_ENDED);
}

int GameOver::eventHandler(const zv::Event* p_e) {
    if (p_e->getType() == zv::KEYBOARD_EVENT) {
        // Only a new press: the Q that gave up the game may still be held.
        const auto* p_keyboard = static_cast<const zv::EventKeyboard*>(p_e);
        if (p_keyboard->getKey() == zv::Keyboard::Q &&
            p_keyboard->getKeyboardAction() == zv::KEY_PRESSED)
            zv::WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    if (p_e->getType() != zv::STEP_EVENT) return 0;
    time_to_live--;
    if (time_to_live <= 0) zv::WorldManager::getInstance().markForDelete(this);
    return 1;
}

int GameOver::draw() {
    return zv::Object::draw();
}
