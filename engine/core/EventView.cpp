/*
 * Carries a tag, a value and the delta flag as given; applying them to a view is the receiver's
 * work.
 */
#include "engine/core/EventView.h"

#include <utility>

namespace zv {

EventView::EventView(std::string tag, int value, bool delta)
    : tag(std::move(tag)), value(value), delta(delta) {
    setType(VIEW_EVENT);
}

std::string EventView::getTag() const {
    return tag;
}

int EventView::getValue() const {
    return value;
}

bool EventView::getDelta() const {
    return delta;
}

} // namespace zv
