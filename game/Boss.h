#pragma once
// Every fourth wave: one big ship that zig-zags slowly near the top, fires
// a sweeping fan of bullets on the loop's rhythm and takes six hero hits.
// Its destruction shakes the screen, bursts, scores 500 points and ends
// the wave. Angles in degrees, speeds in cells per step.

#include "engine/core/EventCollision.h"
#include "engine/display/Music.h"
#include "engine/world/Object.h"

class Boss : public zv::Object {
  public:
    Boss();
    ~Boss() override;

    int eventHandler(const zv::Event* p_e) override;

    // Direction of the next shot; grows by 30 per shot without wrapping.
    int getFireAngle() const { return fire_angle; }
    int getHitPoints() const { return hit_points; }

  private:
    void step(int step_count);
    void fire();
    void hit(const zv::EventCollision* p_collision);

    int fire_angle = 0;
    int hit_points = 6;
    zv::Music* music = nullptr;
};
