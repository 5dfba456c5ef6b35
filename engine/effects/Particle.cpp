/*
 * Gives a particle its look and its step registration in the constructor, after which events drive
 * it: steps run the lifetime down, and the last step or an out event hands it to the world for
 * deletion. The shape is a copy of one shared template, so a particle's colour, size and opacity
 * touch only its own copy. Saving and loading log a warning and pass on to Object.
 */
#include "engine/effects/Particle.h"

#include <utility>

#include "engine/core/EventOut.h"
#include "engine/core/EventStep.h"
#include "engine/core/LogManager.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// Every particle is a custom-coloured circle: copying this template skips
// working out a default size for each one.
const Shape& shapeTemplate() {
    static const Shape circle = [] {
        Shape shape;
        shape.setType(CIRCLE);
        shape.setColor(0, 0, 0);
        return shape;
    }();
    return circle;
}

} // namespace

Particle::Particle(float size, int init_lifetime, unsigned char opacity, unsigned char red,
                   unsigned char green, unsigned char blue)
    : lifetime(init_lifetime) {
    setSolidness(SPECTRAL);
    setType("Particle");
    setAltitude(3);
    setId(0);
    giveBackId();

    Shape shape = shapeTemplate();
    shape.setColor(red, green, blue);
    shape.setSize(size);
    shape.setOpacity(opacity);
    setShape(shape);

    registerInterest(STEP_EVENT);
}

int Particle::eventHandler(const Event* p_e) {
    const std::string type = p_e->getType();
    if (type == STEP_EVENT) {
        lifetime--;
        // Tested after the decrement, so a lifetime of 3 ends at the third step event, and 1, 0 or
        // a negative one at the first.
        if (lifetime <= 0) WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    if (type == OUT_EVENT) {
        WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    return 0;
}

std::string Particle::serialize(std::string attr) {
    LogManager::getInstance().writeLog(
        1, "Particle::serialize(): Warning!  Particles attributes are not serialized.");
    return Object::serialize(std::move(attr));
}

int Particle::deserialize(std::string str) {
    LogManager::getInstance().writeLog(
        1, "Particle::deserialize(): Warning! Cannot deserialize particles.");
    return Object::deserialize(std::move(str));
}

} // namespace zv
