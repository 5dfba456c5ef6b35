/*
 * Gives shots their motion and settles what a collision destroys. The type string set at
 * construction picks the rule: hero bullets deal with enemies and the boss, enemy bullets with
 * heroes and hero bullets, so a meeting of two opposing bullets is settled by the enemy one alone.
 * A bullet that leaves the world marks itself for deletion.
 */
#include "game/Bullet.h"

#include <cstdio>

#include "engine/core/EventOut.h"
#include "engine/core/Random.h"
#include "engine/world/WorldManager.h"
#include "game/EventWave.h"
#include "game/PowerUp.h"
#include "game/collisionInvolves.h"
#include "game/playSound.h"

namespace {

// y grows downwards, so a negative speed flies up.
const float HERO_BULLET_SPEED = -0.45f;
const float ENEMY_BULLET_SPEED = 0.39f;

} // namespace

Bullet::Bullet(zv::Vector base, int hit_count, std::string type, std::string sprite) {
    setType(type);
    if (setSprite(sprite) != 0) std::printf("Bullet sprite failed to load! \n");
    setPosition(base + zv::Vector(1.5f, -0.5f));
    const bool from_hero = type == "Bullet";
    setVelocity(zv::Vector(0, from_hero ? HERO_BULLET_SPEED : ENEMY_BULLET_SPEED));
    setSolidness(zv::SOFT);
    this->hit_count = hit_count;
}

Bullet::Bullet(zv::Vector boss_position, zv::Vector velocity) {
    setType("EnemyBullet");
    setSprite("boss bullet");
    setVelocity(velocity);
    setPosition(boss_position + velocity);
    setSolidness(zv::SOFT);
    // Shots from the public constructor do not register for the wave's end; the hero clears them
    // when it sets up the next wave.
    registerInterest(WAVE_EVENT);
    hit_count = 1;
}

Bullet* Bullet::bossBullet(zv::Vector boss_position, zv::Vector velocity) {
    return new Bullet(boss_position, velocity);
}

int Bullet::eventHandler(const zv::Event* p_e) {
    const std::string type = p_e->getType();
    if (type == zv::COLLISION_EVENT) {
        hit(static_cast<const zv::EventCollision*>(p_e));
        return 1;
    }
    if (type == zv::OUT_EVENT || type == WAVE_EVENT) {
        zv::WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    return 0;
}

void Bullet::hit(const zv::EventCollision* p_collision) {
    if (getType() == "Bullet")
        hitAsHeroBullet(p_collision);
    else if (getType() == "EnemyBullet")
        hitAsEnemyBullet(p_collision);
}

void Bullet::hitAsHeroBullet(const zv::EventCollision* p_collision) {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    if (collisionInvolves(p_collision, "Enemy")) {
        playSound("explode");
        // A piercing bullet starts at 2: the first enemy goes alone and leaves 1, the second takes
        // the bullet with it. The enemy can be either object of the pair, so its type has to be
        // checked.
        if (hit_count > 1) {
            hit_count--;
            zv::Object* p_o1 = p_collision->getObject1();
            world.markForDelete(p_o1->getType() == "Enemy" ? p_o1 : p_collision->getObject2());
        } else {
            world.markForDelete(p_collision->getObject1());
            world.markForDelete(p_collision->getObject2());
        }
        // One hit in ten, on average, drops a power-up. This bullet may already be marked here, so
        // marking must leave it alive until the handler is done.
        if (zv::randomValue() % 10 == 0) new PowerUp(getPosition() + zv::Vector(0, 0.5f));
        return;
    }
    // The boss counts the hit itself.
    if (collisionInvolves(p_collision, "Boss")) world.markForDelete(this);
}

void Bullet::hitAsEnemyBullet(const zv::EventCollision* p_collision) {
    if (!collisionInvolves(p_collision, "Hero") && !collisionInvolves(p_collision, "Bullet"))
        return;
    zv::WorldManager& world = zv::WorldManager::getInstance();
    world.markForDelete(p_collision->getObject1());
    world.markForDelete(p_collision->getObject2());
}
