#include "engine/effects/Firework.h"

#include <new>

#include "engine/core/EventStep.h"

namespace zv {

Firework::Firework(float init_size, int lifetime, unsigned char opacity, unsigned char init_red,
                   unsigned char init_green, unsigned char init_blue)
    : Particle(init_size, lifetime, opacity, init_red, init_green, init_blue), red(init_red),
      green(init_green), blue(init_blue), lifetime_at_start(lifetime), size(init_size) {
    setType("Firework");
    setAcceleration(Vector(0, 0.01f));
    // A second registration: every step reaches the firework twice.
    registerInterest(STEP_EVENT);
}

int Firework::eventHandler(const Event* p_e) {
    const int handled = Particle::eventHandler(p_e);
    if (p_e->getType() != STEP_EVENT) return handled;
    leaveTrail();
    return 1;
}

void Firework::leaveTrail() const {
    // The world owns the trail particle from here on. Without memory for it
    // the trail just has a gap.
    Particle* p_trail =
        new (std::nothrow) Particle(size * 0.5f, lifetime_at_start / 4, 255, red, green, blue);
    if (p_trail) p_trail->setPosition(getPosition());
}

} // namespace zv
