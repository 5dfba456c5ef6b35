#pragma once
/// \class zv::Firework
/// A particle that curves downwards and leaves a trail of smaller, shorter
/// lived particles behind it. It is registered for the step event twice, so
/// each step costs it 2 of its lifetime and leaves 2 trail particles.

#include "engine/effects/Particle.h"

namespace zv {

class Firework : public Particle {
  public:
    /// As a Particle; the trail takes the colour, half the size and a
    /// quarter of the lifetime.
    Firework(float size, int lifetime, unsigned char opacity, unsigned char red,
             unsigned char green, unsigned char blue);

    /// As a Particle, and leaves a trail particle behind at every step event.
    int eventHandler(const Event* p_e) override;

  private:
    void leaveTrail() const;

    unsigned char red;
    unsigned char green;
    unsigned char blue;
    int lifetime_at_start;
    float size;
};

} // namespace zv
