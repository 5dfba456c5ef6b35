/*
 * Holds the type string by which Manager::onEvent() finds the objects to call.
 */
#include "engine/core/Event.h"

#include <utility>

namespace zv {

Event::Event() = default;

Event::~Event() = default;

std::string Event::getType() const {
    return event_type;
}

void Event::setType(std::string new_type) {
    event_type = std::move(new_type);
}

} // namespace zv
