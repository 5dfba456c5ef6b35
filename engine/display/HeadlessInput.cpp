/*
 * Passes each frame's read to a stored function, if one is set.
 */
#include "engine/display/HeadlessInput.h"

#include <utility>

namespace zv {

void HeadlessInput::setReader(Reader new_reader) {
    reader = std::move(new_reader);
}

void HeadlessInput::readInput(InputSink& sink) {
    if (reader) reader(sink);
}

} // namespace zv
