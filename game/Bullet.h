#pragma once
// A shot of either side; its type string says which. "Bullet" flies up from
// the hero and destroys enemies (a piercing one, hit count 2, flies on
// through the first). "EnemyBullet" falls from an enemy, or fans out from
// the boss, and destroys the hero and hero bullets. Speeds in cells per step.

#include <string>

#include "engine/core/EventCollision.h"
#include "engine/core/Vector.h"
#include "engine/world/Object.h"

class Bullet : public zv::Object {
  public:
    // Starts at base + (1.5, -0.5); a "Bullet" flies up, any other type down.
    Bullet(zv::Vector base, int hit_count, std::string type, std::string sprite);

    // A boss bullet: starts one step along velocity from the boss and goes
    // when the boss's wave ends.
    static Bullet* bossBullet(zv::Vector boss_position, zv::Vector velocity);

    int eventHandler(const zv::Event* p_e) override;

    // Enemies this hero bullet can still destroy.
    int getHitCount() const { return hit_count; }

  private:
    Bullet(zv::Vector boss_position, zv::Vector velocity);

    void hit(const zv::EventCollision* p_collision);
    void hitAsHeroBullet(const zv::EventCollision* p_collision);
    void hitAsEnemyBullet(const zv::EventCollision* p_collision);

    int hit_count = 0;
};
