#pragma once
// An enemy ship of a wave's formation. It takes the first free place of the
// formation near the top, drifts sideways with the others, sinks a little
// faster each wave and fires down at random. Its destruction inside the
// world scores its points; the last one of a wave announces the wave's end.
// Passing the bottom edge ends the program.

#include "engine/world/Object.h"

class Enemy : public zv::Object {
  public:
    // wave: the hero's wave count, from 1. Kind 1 is the 20-point ship,
    // any other kind the 10-point one.
    Enemy(int wave, int kind);
    ~Enemy() override;

    int eventHandler(const zv::Event* p_e) override;

    int getPoints() const { return points; }
    // The enemy fires when a random draw is a multiple of this.
    int getFireChance() const { return fire_chance; }

  private:
    void moveToFreePlace();
    void out();
    void step(int step_count);
    void fire();

    int points;
    int fire_chance;
};
