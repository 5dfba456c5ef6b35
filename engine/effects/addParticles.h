#pragma once
/// \file
/// Bursts of particles: a batch created at a position, each particle with
/// its own size, speed, direction, lifetime, opacity and colour drawn at
/// random around the given means. Positions and spreads in world cells,
/// sizes in pixels, speeds in cells per step, lifetimes in steps.

#include "engine/core/Vector.h"
#include "engine/display/Color.h"

namespace zv {

/// A fixed underlying type: any int is a ParticleType, and the ones that
/// name no kind are refused with a log line.
enum ParticleType : int {
    PARTICLE,
    FIREWORK,
};

/// The presets of the short form.
enum ParticleEffect : int {
    RISING_PLUME,
    SPARK_BURST,
    EXPANDING_RING,
    FIREWORK_SHOWER,
};

/// Creates count particles, give or take the count spread. Each spread is
/// the full width of the range around its mean, and a zero spread draws no
/// random number. An integer spread below 0 counts as its absolute value;
/// a count that comes out at 0 or below creates nothing. A zero direction
/// gives every particle a random one. Returns 0, or -1 on error (particles
/// made before the error stay).
int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int lifetime, int lifetime_spread,
                 unsigned char opacity, signed char opacity_spread, unsigned char red,
                 unsigned char green, unsigned char blue, unsigned char color_spread,
                 ParticleType particle_type);

/// One of the presets at a scale: BLACK..WHITE replace the preset's colour,
/// CUSTOM keeps it. An unknown effect creates nothing and returns 0.
int addParticles(ParticleEffect effect, Vector position, float scale, Color color);

} // namespace zv
