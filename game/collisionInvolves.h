#pragma once
// Asks which kinds of object met in a collision. Game objects are told
// apart by their type string.

#include <string>

#include "engine/core/EventCollision.h"

// Whether either object of the collision has this type.
bool collisionInvolves(const zv::EventCollision* p_collision, const std::string& type);
