#pragma once
// A short-lived object drawn as a small coloured circle: it never collides,
// counts its lifetime down once per step (steps) and marks itself for
// deletion when that reaches 0 or when it leaves the world. Particles use
// up no object ids: every one has id 0. The world owns them, as any object.

#include <string>

#include "engine/world/Object.h"

namespace zv {

class Particle : public Object {
  public:
    // Size in pixels, lifetime in steps; the colour's bytes as given.
    Particle(float size, int lifetime, unsigned char opacity, unsigned char red,
             unsigned char green, unsigned char blue);

    int eventHandler(const Event* p_e) override;

    // Only the Object part is written and read, with a warning at level 1:
    // the lifetime is not.
    std::string serialize(std::string attr = "") override;
    int deserialize(std::string str) override;

    // Steps left to live.
    int getLifetime() const { return lifetime; }

  private:
    int lifetime;
};

} // namespace zv
