#pragma once
/// \class zv::ReplayRecorder
/// Writes what reached the game while a session is recorded. Set as the
/// input manager's tap, it sees each key, button, move and close just before
/// it becomes an event, wherever it came from, and writes it to the
/// recording.

#include "engine/display/InputSink.h"

namespace zv {

class ReplayWriter;

class ReplayRecorder : public InputSink {
  public:
    explicit ReplayRecorder(ReplayWriter& new_writer) : writer(new_writer) {}

    void deliverKey(Keyboard::Key key, KeyboardAction action) override;
    void deliverMouse(MouseAction action, MouseButton button, Vector position) override;
    void deliverClose() override;

  private:
    ReplayWriter& writer;
};

} // namespace zv
