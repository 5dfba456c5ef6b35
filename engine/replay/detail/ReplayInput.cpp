#include "engine/replay/detail/ReplayInput.h"

#include "engine/display/InputSink.h"

namespace zv {

namespace {

// What the viewer's devices hand over during a replay: the game plays the
// recording's input, so only a close counts; it stops the replay and ends
// the game as a close always does.
class ViewerClose : public InputSink {
  public:
    ViewerClose(ReplayInput& new_replay, InputSink& new_game)
        : replay(new_replay), game(new_game) {}

    void deliverKey(Keyboard::Key, KeyboardAction) override {}
    void deliverMouse(MouseAction, MouseButton, Vector) override {}
    void deliverClose() override {
        replay.stopByViewer();
        game.deliverClose();
    }

  private:
    ReplayInput& replay;
    InputSink& game;
};

} // namespace

void ReplayInput::setViewer(InputSource* devices) {
    viewer = devices;
}

void ReplayInput::cue(StepInputs inputs) {
    step = inputs;
}

void ReplayInput::stopByViewer() {
    stopped_by_viewer = true;
}

void ReplayInput::reset() {
    viewer = nullptr;
    step = StepInputs();
    stopped_by_viewer = false;
}

void ReplayInput::readInput(InputSink& sink) {
    if (viewer) {
        ViewerClose close_only(*this, sink);
        viewer->readInput(close_only);
    }
    if (stopped_by_viewer) return;
    StepInputs inputs = step;
    RecordedInput in{};
    while (inputs.next(in)) {
        switch (in.kind) {
        case replay_format::KEY:
            sink.deliverKey(Keyboard::Key(in.code), KeyboardAction(in.action));
            break;
        case replay_format::MOUSE:
            sink.deliverMouse(MouseAction(in.action), MouseButton(in.code), in.position);
            break;
        case replay_format::CLOSE:
            // A close ends the frame's input, as it did in the window.
            sink.deliverClose();
            return;
        default:
            // The network's, played by the replay's transport.
            break;
        }
    }
}

} // namespace zv
