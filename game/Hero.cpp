#include "game/Hero.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/EventOut.h"
#include "engine/core/EventStep.h"
#include "engine/core/Random.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/resources/ResourceManager.h"
#include "engine/world/WorldManager.h"
#include "game/Boss.h"
#include "game/Bullet.h"
#include "game/Enemy.h"
#include "game/EventWave.h"
#include "game/GameOver.h"
#include "game/collisionInvolves.h"
#include "game/coop.h"
#include "game/playSound.h"

namespace {

const int ENEMIES_PER_KIND = 18;
// Waves 4, 8, 12, ... are boss waves.
const int BOSS_WAVE_EVERY = 4;
// Steps from the end of a wave to the next one.
const int WAVE_PAUSE = 5;
const int BOSS_WAVE_PAUSE = 45;

const int POWERUP_STEPS = 150;
const int POWERUP_KINDS = 3;
const int LABEL_BLINK_STEPS = 10;
const char* const POWERUP_NAMES[POWERUP_KINDS] = {"Wide Shots!!", "Rapid Shots!!",
                                                  "Piercing Shots!!"};
// With rapid shots a shot is allowed this many steps before the countdown ends.
const int RAPID_FIRE_HEAD_START = 10;

// Where each partner's seat starts, in cells right of the leader: the
// first two on either side of it, the third further right.
const float PARTNER_OFFSETS[MAX_PARTNERS] = {10, -10, 20};

bool isBossWave(int wave) {
    return wave % BOSS_WAVE_EVERY == 0;
}

} // namespace

Hero::Hero(HeroRole role, int seat) : role(role) {
    setType("Hero");
    const bool leader = role == HeroRole::LEADER;
    if (setSprite(leader ? "hero" : partnerSprite(seat)) != 0)
        std::printf("Hero Sprite load failed! \n");
    setAltitude(2);
    // Soft, the partner's ship passes through the leader's instead of
    // blocking it, and still meets enemies, their shots and power-ups.
    setSolidness(leader ? zv::HARD : zv::SOFT);
    // The partner's input comes from the network, not from this keyboard.
    if (leader) {
        registerInterest(zv::KEYBOARD_EVENT);
        registerInterest(zv::MOUSE_EVENT);
    }
    registerInterest(zv::STEP_EVENT);

    powerup_label = new zv::ViewObject;
    powerup_label->setLocation(leader ? zv::CENTER_RIGHT : zv::CENTER_LEFT);
    powerup_label->setDrawValue(false);
    powerup_label->setBorder(false);
    if (!leader) {
        const zv::DisplayManager& display = zv::DisplayManager::getInstance();
        const float offset = PARTNER_OFFSETS[std::clamp(seat, 1, MAX_PARTNERS) - 1];
        setPosition(zv::Vector(display.getHorizontal() * 0.5f + offset, display.getVertical() - 2));
        return;
    }

    music = zv::ResourceManager::getInstance().getMusic("game music");
    if (music) music->play(true);

    lead();
}

void Hero::lead() {
    leads = true;
    registerInterest(WAVE_EVENT);
    newWave();
}

bool Hero::handOnTheWaves() const {
    for (zv::Object* p_o : zv::WorldManager::getInstance().objectsOfType("Hero")) {
        auto* p_next = dynamic_cast<Hero*>(p_o);
        if (!p_next || p_next == this || p_next->leads) continue;
        p_next->leads = true;
        p_next->registerInterest(WAVE_EVENT);
        p_next->wave_count = wave_count;
        p_next->wave_countdown = wave_countdown;
        return true;
    }
    return false;
}

Hero::~Hero() {
    // A world that shuts down refuses new objects, which would then leak,
    // and deletes the label along with everything else.
    const bool world_running = zv::WorldManager::getInstance().isStarted();
    if (world_running) {
        sparks(getPosition(), 3, zv::RED);
        sparks(getPosition(), 2, zv::YELLOW);
        powerup_label->setActive(false);
    }
    if (music) music->stop();
    if (!world_running) return;
    // The host's own ship ends the game; a partner's that leads, only when
    // no ship is left to go on with the waves.
    if (role == HeroRole::LEADER || (leads && !handOnTheWaves())) new GameOver;
}

int Hero::eventHandler(const zv::Event* p_e) {
    const std::string type = p_e->getType();
    if (type == zv::KEYBOARD_EVENT) {
        keyboard(static_cast<const zv::EventKeyboard*>(p_e));
        return 1;
    }
    if (type == zv::COLLISION_EVENT) {
        hit(static_cast<const zv::EventCollision*>(p_e));
        return 1;
    }
    if (type == zv::OUT_EVENT) return 1;
    if (type == zv::MOUSE_EVENT) {
        mouse(static_cast<const zv::EventMouse*>(p_e));
        return 1;
    }
    if (type == zv::STEP_EVENT) {
        step();
        return 1;
    }
    if (type == WAVE_EVENT) {
        wave_countdown = isBossWave(wave_count) ? BOSS_WAVE_PAUSE : WAVE_PAUSE;
        return 1;
    }
    return 0;
}

void Hero::keyboard(const zv::EventKeyboard* p_keyboard) {
    const zv::KeyboardAction action = p_keyboard->getKeyboardAction();
    switch (p_keyboard->getKey()) {
    case zv::Keyboard::A:
    case zv::Keyboard::LEFT_ARROW:
        if (action == zv::KEY_HELD) move(-1);
        break;
    case zv::Keyboard::D:
    case zv::Keyboard::RIGHT_ARROW:
        if (action == zv::KEY_HELD) move(+1);
        break;
    case zv::Keyboard::SPACE:
        // Down, it fires as often as the fire rate allows.
        if (action != zv::KEY_RELEASED) fire();
        break;
    case zv::Keyboard::Q:
        if (action == zv::KEY_PRESSED) zv::WorldManager::getInstance().markForDelete(this);
        break;
    default:
        break;
    }
}

void Hero::mouse(const zv::EventMouse* p_mouse) {
    const zv::MouseAction action = p_mouse->getMouseAction();
    // Held, the button fires as often as the fire rate allows, as Space does.
    if (p_mouse->getMouseButton() == zv::Mouse::LEFT &&
        (action == zv::CLICKED || action == zv::PRESSED))
        fire();
}

void Hero::step() {
    move_countdown = std::max(0, move_countdown - 1);
    fire_countdown = std::max(0, fire_countdown - 1);
    powerup_countdown--;
    if (powerup_countdown < 0) endPowerUp();
    // Blinks also while no power-up is in force; the label is hidden then.
    if (powerup_countdown % LABEL_BLINK_STEPS == 0)
        powerup_label->setColor(powerup_label->getColor() == zv::CYAN ? zv::MAGENTA : zv::CYAN);
    if (wave_countdown == 0)
        newWave();
    else if (wave_countdown > 0)
        wave_countdown--;
}

void Hero::move(float dx) {
    if (move_countdown != 0) return;
    const zv::Vector target = getPosition() + zv::Vector(dx, 0);
    const int width = zv::DisplayManager::getInstance().getHorizontal();
    if (target.getX() > 2 && target.getX() < width - 3)
        zv::WorldManager::getInstance().moveObject(this, target);
    move_countdown = move_slowdown;
}

void Hero::fire() {
    const bool rapid_allowed =
        powerup_kind == RAPID_SHOTS && fire_countdown <= RAPID_FIRE_HEAD_START;
    if (fire_countdown != 0 && !rapid_allowed) return;
    const int hit_count = powerup_kind == PIERCING_SHOTS ? 2 : 1;
    const zv::Vector position = getPosition();
    // The bullet starts 1.5 cells right of its base: the first shot leaves
    // from the hero's middle.
    auto shoot = [&](float base_dx) {
        new Bullet(position + zv::Vector(base_dx, -2), hit_count, "Bullet", "bullet");
    };
    shoot(-1.5f);
    if (powerup_kind == WIDE_SHOTS) {
        shoot(+1);
        shoot(-4);
    }
    playSound("fire");
    fire_countdown = fire_slowdown;
}

void Hero::hit(const zv::EventCollision* p_collision) {
    // Enemies and enemy bullets destroy the hero in their own handlers.
    if (!collisionInvolves(p_collision, "PowerUp")) return;
    powerup_kind = static_cast<PowerUpKind>(zv::randomValue() % POWERUP_KINDS);
    powerup_countdown = POWERUP_STEPS;
    powerup_label->setActive(true);
    powerup_label->setColor(zv::YELLOW);
    // The screen is the leader's: a partner's pick-up shakes nobody's.
    if (role == HeroRole::LEADER)
        zv::DisplayManager::getInstance().shake(1, 1, POWERUP_STEPS, false);
    powerup_label->setViewString(POWERUP_NAMES[powerup_kind]);
    playSound("powerup");
}

void Hero::endPowerUp() {
    powerup_kind = NO_POWERUP;
    powerup_countdown = 0;
    powerup_label->setActive(false);
}

void Hero::newWave() {
    clearField();
    const zv::DisplayManager& display = zv::DisplayManager::getInstance();
    setPosition(zv::Vector(display.getHorizontal() * 0.5f, display.getVertical() - 2));
    wave_count++;
    move_countdown = move_slowdown;
    fire_countdown = fire_slowdown;
    // A power-up does not carry over into the next wave.
    endPowerUp();
    wave_countdown = -1;
    if (isBossWave(wave_count)) {
        if (music) music->pause();
        new Boss;
    } else {
        if (music) music->play(true);
        for (int i = 0; i < ENEMIES_PER_KIND; i++)
            new Enemy(wave_count, 0);
        for (int i = 0; i < ENEMIES_PER_KIND; i++)
            new Enemy(wave_count, 1);
    }
    playSound("new wave");
}

void Hero::clearField() const {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    // A boss leaves only by its sixth hit; view objects stay too.
    for (zv::Object* p_o : world.getAllObjects(true)) {
        const std::string type = p_o->getType();
        if (type == "Enemy" || type == "Bullet" || type == "EnemyBullet" || type == "PowerUp")
            world.markForDelete(p_o);
    }
}
