/*
 * Sets its type on construction and carries no other data.
 */
#include "engine/core/EventOut.h"

namespace zv {

EventOut::EventOut() {
    setType(OUT_EVENT);
}

} // namespace zv
