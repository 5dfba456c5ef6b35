/*
 * Forwards each input, unfiltered and in arrival order, to a writer it only references, which must
 * outlive the recorder.
 */
#include "engine/replay/ReplayRecorder.h"

#include "engine/replay/ReplayWriter.h"

namespace zv {

void ReplayRecorder::deliverKey(Keyboard::Key key, KeyboardAction action) {
    writer.key(key, action);
}

void ReplayRecorder::deliverMouse(MouseAction action, MouseButton button, Vector position) {
    writer.mouse(action, button, position);
}

void ReplayRecorder::deliverClose() {
    writer.close();
}

} // namespace zv
