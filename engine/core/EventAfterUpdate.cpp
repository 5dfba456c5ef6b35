/*
 * Builds a step event, then replaces its type once the base is constructed.
 */
#include "engine/core/EventAfterUpdate.h"

namespace zv {

EventAfterUpdate::EventAfterUpdate(int step_count) : EventStep(step_count) {
    setType(AFTER_UPDATE_EVENT);
}

} // namespace zv
