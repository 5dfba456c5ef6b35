/*
 * Each tap call turns at once into one writer call with the same arguments, so the records keep
 * the order in which inputs, network events and answers arrived; the writer is held by reference
 * and must outlive the recorder.
 */
#include "engine/replay/detail/ReplayRecorder.h"

#include "engine/replay/detail/ReplayWriter.h"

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

void ReplayRecorder::noteEvent(int label, int sock_index, int bytes) {
    writer.networkEvent(label, sock_index, bytes);
}

void ReplayRecorder::noteAnswer(int answer) {
    writer.networkAnswer(answer);
}

void ReplayRecorder::noteReceived(int answer, const void* body) {
    writer.received(answer, body);
}

} // namespace zv
