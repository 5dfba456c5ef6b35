/*
 * Pairs the step type with the count given at construction.
 */
#include "engine/core/EventStep.h"

namespace zv {

EventStep::EventStep(int step_count) : step_count(step_count) {
    setType(STEP_EVENT);
}

int EventStep::getStepCount() const {
    return step_count;
}

} // namespace zv
