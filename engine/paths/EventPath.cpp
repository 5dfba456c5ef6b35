/*
 * Carries a search's outcome as an event: both constructors set the type to PATH_EVENT, and
 * getPath() returns a copy, so changing it leaves the event untouched.
 */
#include "engine/paths/EventPath.h"

#include <utility>

namespace zv {

EventPath::EventPath() {
    setType(PATH_EVENT);
}

EventPath::EventPath(int init_status, Path init_path)
    : status(init_status), path(std::move(init_path)) {
    setType(PATH_EVENT);
}

int EventPath::getStatus() const {
    return status;
}

void EventPath::setStatus(int new_status) {
    status = new_status;
}

Path EventPath::getPath() const {
    return path;
}

void EventPath::setPath(Path new_path) {
    path = std::move(new_path);
}

} // namespace zv
