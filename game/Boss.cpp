/*
 * Turns world events into the boss's behaviour: the loop's step count times both its shots and its
 * turns, and hits by hero bullets wear down its hit points. The last hit only marks the boss for
 * deletion. The score and the wave-end event come from the destructor, whatever removed the boss,
 * while the sparks also need a world that is still running.
 */
#include "game/Boss.h"

#include <cmath>

#include "engine/core/EventStep.h"
#include "engine/core/EventView.h"
#include "engine/display/DisplayManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/world/WorldManager.h"
#include "game/Bullet.h"
#include "game/EventWave.h"
#include "game/collisionInvolves.h"
#include "game/coop.h"
#include "game/playSound.h"

namespace {

const int FIRE_PERIOD = 15;
// Every TURN_PERIOD steps one part of the motion reverses: the vertical one
// on multiples of twice the period, the horizontal one in between.
const int TURN_PERIOD = 90;
const int FIRE_ANGLE_STEP = 30;
const float BULLET_SPEED = 0.5f;

} // namespace

Boss::Boss() {
    setType("Boss");
    setSprite("boss");
    setVelocity(zv::Vector(-0.2f, 0.02f));
    const zv::WorldManager& world = zv::WorldManager::getInstance();
    setPosition(zv::Vector(world.getBoundary().getHorizontal() * 0.5f, 6));
    setSolidness(zv::HARD);
    music = zv::ResourceManager::getInstance().getMusic("boss music");
    if (music) music->play(true);
    registerInterest(zv::STEP_EVENT);
}

Boss::~Boss() {
    if (music) music->stop();
    zv::DisplayManager::getInstance().shake(2, 2, 30, false);
    zv::WorldManager& world = zv::WorldManager::getInstance();
    // A world that shuts down refuses new objects: they would leak.
    if (world.isStarted()) {
        sparks(getPosition(), 3, zv::GREEN);
        sparks(getPosition(), 2, zv::YELLOW);
    }
    const zv::EventView points_scored("Points", 500, true);
    world.onEvent(&points_scored);
    const EventWave wave_over;
    world.onEvent(&wave_over);
}

int Boss::eventHandler(const zv::Event* p_e) {
    const std::string type = p_e->getType();
    if (type == zv::STEP_EVENT) {
        step(static_cast<const zv::EventStep*>(p_e)->getStepCount());
        return 1;
    }
    if (type == zv::COLLISION_EVENT) {
        hit(static_cast<const zv::EventCollision*>(p_e));
        return 1;
    }
    return 0;
}

void Boss::step(int step_count) {
    if (step_count % FIRE_PERIOD == 0) fire();
    if (step_count % TURN_PERIOD != 0) return;
    // At step 90 only x reverses, at 180 only y, at 270 x again, so each part keeps its sign for
    // 180 steps: about 36 cells sideways and 3.6 up or down. The count is the loop's, not the
    // boss's age, so its first leg may be shorter.
    const float flip_y = step_count % (2 * TURN_PERIOD) == 0 ? -1 : 1;
    const float flip_x = (step_count + TURN_PERIOD) % (2 * TURN_PERIOD) == 0 ? -1 : 1;
    const zv::Vector velocity = getVelocity();
    setVelocity(zv::Vector(velocity.getX() * flip_x, velocity.getY() * flip_y));
}

void Boss::fire() {
    // Past 180 degrees the fan mirrors back: it never fires upwards.
    const double angle = fire_angle * 3.14159265358979 / 180;
    // At 210 degrees the cosine is -0.87 and the sine -0.5; the absolute value makes y +0.5, which
    // points down the screen, so this shot repeats the one at 150 degrees.
    zv::Vector velocity(static_cast<float>(std::cos(angle)),
                        static_cast<float>(std::fabs(std::sin(angle))));
    velocity.normalize();
    velocity.scale(BULLET_SPEED);
    Bullet::bossBullet(getPosition(), velocity);
    playSound("enemy fire");
    fire_angle += FIRE_ANGLE_STEP;
}

void Boss::hit(const zv::EventCollision* p_collision) {
    // Only hero bullets hurt; each removes itself.
    if (!collisionInvolves(p_collision, "Bullet")) return;
    // From 6, five hits leave 5 down to 1 and only shake the screen; the sixth reaches 0 and marks
    // the boss.
    hit_points--;
    if (hit_points > 0) {
        zv::DisplayManager::getInstance().shake(1, 1, 5, false);
        playSound("explode");
        return;
    }
    zv::WorldManager::getInstance().markForDelete(this);
    playSound("boss explode");
}
