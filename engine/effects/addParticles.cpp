#include "engine/effects/addParticles.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/effects/Firework.h"
#include "engine/effects/Particle.h"

namespace zv {

namespace {

// The arguments of the full form, in its order; the presets fill them in.
struct Burst {
    int count = 0;
    int count_spread = 0;
    Vector position;
    float position_spread = 0;
    Vector direction;
    float direction_spread = 0;
    float size = 0;
    float size_spread = 0;
    float speed = 0;
    float speed_spread = 0;
    int lifetime = 0;
    int lifetime_spread = 0;
    unsigned char opacity = 0;
    signed char opacity_spread = 0;
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char color_spread = 0;
    ParticleType type = PARTICLE;
};

// A whole number from -n/2 up to below n/2 for a spread n. A negative
// spread counts as its size: a remainder by a negative number would only
// ever add. The width is taken in long long, where even INT_MIN has one.
int integerOffset(int spread) {
    if (spread == 0) return 0;
    const long long width = std::llabs(spread);
    return static_cast<int>(randomValue() % width - width / 2);
}

// A real number from -f/2 to f/2 for a spread f.
float realOffset(float spread) {
    if (spread == 0) return 0;
    return static_cast<float>(randomValue()) / RANDOM_MAX * spread - spread * 0.5f;
}

// A channel that is off stays off, so a spread never tints a pure colour.
unsigned char shiftedChannel(unsigned char channel, int offset) {
    if (channel == 0) return 0;
    return static_cast<unsigned char>(std::clamp(channel + offset, 0, 255));
}

// The difference of two draws over the range, -1 to 1. The draws are
// sequenced: their order is part of the result.
float randomDifference() {
    const int minuend = randomValue();
    const int subtrahend = randomValue();
    return static_cast<float>(minuend - subtrahend) / RANDOM_MAX;
}

// The direction of one particle, normalised: random for a zero mean,
// else the mean spread on x and then on y.
Vector heading(const Burst& burst) {
    Vector direction;
    if (burst.direction.isZero()) {
        const float x = randomDifference();
        direction = Vector(x, randomDifference());
    } else {
        const float x = burst.direction.getX() + realOffset(burst.direction_spread);
        direction = Vector(x, burst.direction.getY() + realOffset(burst.direction_spread));
    }
    direction.normalize();
    return direction;
}

// A new particle of the type, or null with the reason logged.
Particle* createParticle(ParticleType type, float size, int lifetime, unsigned char opacity,
                         unsigned char red, unsigned char green, unsigned char blue) {
    Particle* p_particle = nullptr;
    switch (type) {
    case PARTICLE:
        p_particle = new (std::nothrow) Particle(size, lifetime, opacity, red, green, blue);
        break;
    case FIREWORK:
        p_particle = new (std::nothrow) Firework(size, lifetime, opacity, red, green, blue);
        break;
    default:
        LogManager::getInstance().writeLog("addParticles(): Type %d not defined.",
                                           static_cast<int>(type));
        return nullptr;
    }
    if (!p_particle)
        LogManager::getInstance().writeLog(
            "addParticles(): Error!  Unable to create new Particle!");
    return p_particle;
}

// Creates the burst's particles, drawing their random numbers in a fixed
// order so that a seed always gives the same burst.
int emit(const Burst& burst) {
    const int count = burst.count + integerOffset(burst.count_spread);
    for (int i = 0; i < count; i++) {
        // In 8 bits on purpose: an opacity pushed past 255 wraps round.
        const auto opacity =
            static_cast<unsigned char>(burst.opacity + integerOffset(burst.opacity_spread));
        const int lifetime = burst.lifetime + integerOffset(burst.lifetime_spread);
        const float size = burst.size + realOffset(burst.size_spread);
        const int color_offset = integerOffset(burst.color_spread);
        Particle* p_particle = createParticle(
            burst.type, size, lifetime, opacity, shiftedChannel(burst.red, color_offset),
            shiftedChannel(burst.green, color_offset), shiftedChannel(burst.blue, color_offset));
        if (!p_particle) return -1;

        Vector velocity = heading(burst);
        velocity.scale(burst.speed + realOffset(burst.speed_spread));
        const float x = burst.position.getX() + realOffset(burst.position_spread);
        p_particle->setPosition(
            Vector(x, burst.position.getY() + realOffset(burst.position_spread)));
        p_particle->setVelocity(velocity);
    }
    return 0;
}

// The full form's arguments for a preset at scale s; nothing for an
// unknown effect. Whole numbers are truncated toward zero.
std::optional<Burst> preset(ParticleEffect effect, float s) {
    Burst burst;
    switch (effect) {
    case RISING_PLUME:
        burst.count = static_cast<int>(20 * s);
        burst.direction = Vector(0, -1);
        burst.direction_spread = 0.15f * s;
        burst.size = 5 * s / 1.5f;
        burst.size_spread = 0.15f * s;
        burst.speed = 0.2f;
        burst.speed_spread = 0.05f;
        burst.lifetime = static_cast<int>(20 * s);
        burst.lifetime_spread = static_cast<int>(5 * s);
        burst.opacity = 128;
        burst.opacity_spread = 50;
        burst.red = 128;
        burst.green = 128;
        burst.blue = 128;
        burst.color_spread = 50;
        return burst;
    case SPARK_BURST:
        burst.count = static_cast<int>(50 * s);
        burst.count_spread = static_cast<int>(20 * s);
        burst.size = 1.5f * s;
        burst.speed = (0.25f * s + 1) * 0.08f;
        burst.speed_spread = burst.speed;
        burst.lifetime = static_cast<int>(15 * s);
        burst.lifetime_spread = static_cast<int>(15 * s);
        burst.opacity = 255;
        burst.opacity_spread = 75;
        burst.red = 255;
        burst.green = 69;
        return burst;
    case EXPANDING_RING:
        burst.count = static_cast<int>(50 * s);
        burst.size = 2.5f * s;
        burst.speed = (0.25f * s + 1) * 0.08f;
        burst.lifetime = static_cast<int>(10 * s);
        burst.opacity = 255;
        burst.opacity_spread = 75;
        burst.red = 255;
        burst.green = 20;
        burst.blue = 147;
        return burst;
    case FIREWORK_SHOWER:
        burst.count = static_cast<int>(4 * s);
        burst.count_spread = static_cast<int>(5 * s);
        burst.direction = Vector(0, -1);
        burst.direction_spread = 1.5f;
        burst.size = 2 * s;
        burst.speed = (s / 3 + 1) * 0.1f;
        burst.speed_spread = burst.speed;
        burst.lifetime = static_cast<int>(20 * s);
        burst.lifetime_spread = static_cast<int>(20 * s);
        burst.opacity = 255;
        burst.opacity_spread = 75;
        burst.red = 255;
        burst.green = 69;
        burst.color_spread = 255;
        burst.type = FIREWORK;
        return burst;
    }
    return std::nullopt;
}

} // namespace

int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int lifetime, int lifetime_spread,
                 unsigned char opacity, signed char opacity_spread, unsigned char red,
                 unsigned char green, unsigned char blue, unsigned char color_spread,
                 ParticleType particle_type) {
    return emit({count, count_spread, position, position_spread, direction, direction_spread, size,
                 size_spread, speed, speed_spread, lifetime, lifetime_spread, opacity,
                 opacity_spread, red, green, blue, color_spread, particle_type});
}

int addParticles(ParticleEffect effect, Vector position, float scale, Color color) {
    std::optional<Burst> burst = preset(effect, scale);
    if (!burst) return 0;
    burst->position = position;
    // BLACK..WHITE replace the preset's colour; CUSTOM keeps it, and other
    // values are logged and keep it too.
    colorToRGB(color, burst->red, burst->green, burst->blue);
    return emit(*burst);
}

} // namespace zv
