#include "game/Enemy.h"

#include <cstdlib>

#include "engine/core/EventCollision.h"
#include "engine/core/EventOut.h"
#include "engine/core/EventStep.h"
#include "engine/core/EventView.h"
#include "engine/core/GameManager.h"
#include "engine/core/Random.h"
#include "engine/world/WorldManager.h"
#include "game/Bullet.h"
#include "game/EventWave.h"
#include "game/collisionInvolves.h"
#include "game/playSound.h"

namespace {

// The formation: places 8 cells apart, from (6, 8) rightwards, each full
// row followed by one 3 cells higher.
const float FORMATION_LEFT = 6;
const float FORMATION_BOTTOM = 8;
const float FORMATION_COLUMN = 8;
const float FORMATION_ROW = 3;

// The formation turns around every 360 steps of the loop, all ships at once.
const int TURN_PERIOD = 360;
const int TURN_PHASE = 180;

} // namespace

Enemy::Enemy(int wave, int kind) {
    const bool big = kind == 1;
    setSprite(big ? "enemy1" : "enemy");
    points = big ? 20 : 10;
    setType("Enemy");
    setVelocity(zv::Vector(0.05f, 0.004f + 0.0015f * wave));
    fire_chance = (10 - wave) * 100;
    moveToFreePlace();
    setSolidness(zv::HARD);
    registerInterest(zv::STEP_EVENT);
}

Enemy::~Enemy() {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    // Only inside the world: one that passed the bottom ended the game.
    if (getPosition().getY() >= world.getBoundary().getVertical()) return;
    const zv::EventView points_scored("Points", points, true);
    world.onEvent(&points_scored);
    // The world still holds this enemy while its destructor runs.
    if (world.objectsOfType("Enemy").getCount() == 1) {
        const EventWave wave_over;
        world.onEvent(&wave_over);
    }
}

void Enemy::moveToFreePlace() {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    const int limit = static_cast<int>(world.getBoundary().getHorizontal());
    zv::Vector place(FORMATION_LEFT, FORMATION_BOTTOM);
    while (!world.getCollisions(this, place).isEmpty()) {
        if (place.getX() + FORMATION_COLUMN > limit - FORMATION_LEFT)
            place = zv::Vector(FORMATION_LEFT, place.getY() - FORMATION_ROW);
        else
            place = zv::Vector(place.getX() + FORMATION_COLUMN, place.getY());
    }
    world.moveObject(this, place);
}

int Enemy::eventHandler(const zv::Event* p_e) {
    const std::string type = p_e->getType();
    if (type == zv::OUT_EVENT) {
        out();
        return 1;
    }
    if (type == zv::COLLISION_EVENT) {
        const auto* p_collision = static_cast<const zv::EventCollision*>(p_e);
        if (collisionInvolves(p_collision, "Hero")) {
            zv::WorldManager& world = zv::WorldManager::getInstance();
            world.markForDelete(p_collision->getObject1());
            world.markForDelete(p_collision->getObject2());
        }
        return 1;
    }
    if (type == zv::STEP_EVENT) {
        step(static_cast<const zv::EventStep*>(p_e)->getStepCount());
        return 1;
    }
    return 0;
}

void Enemy::out() {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    // Leaving at the sides or the top is part of the formation's drift.
    if (getPosition().getY() <= world.getBoundary().getVertical()) return;
    world.markForDelete(this);
    zv::GameManager::getInstance().setGameOver(true);
}

void Enemy::step(int step_count) {
    if (step_count % TURN_PERIOD == TURN_PHASE) {
        const zv::Vector velocity = getVelocity();
        setVelocity(zv::Vector(-velocity.getX(), velocity.getY()));
    }
    // Wave 10 has fire_chance 0: it fires 1 in 100 like waves 9 and 11.
    const int chance = fire_chance == 0 ? 100 : std::abs(fire_chance);
    if (zv::randomValue() % chance == 0) fire();
}

void Enemy::fire() {
    const zv::Vector position = getPosition();
    new Bullet(position + zv::Vector(1.5f, 1), 0, "EnemyBullet", "enemy bullet");
    playSound("enemy fire");
}
