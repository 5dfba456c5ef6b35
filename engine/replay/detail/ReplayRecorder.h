#pragma once
/// \class zv::ReplayRecorder
/// Writes what reached the game while a session is recorded. Set as the
/// input manager's tap, it sees each key, button, move and close just before
/// it becomes an event, wherever it came from; as the network manager's, the
/// events peers caused, the answers of the calls that depend on them and the
/// messages taken, as they are handed out. It writes each to the recording.

#include "engine/display/InputSink.h"
#include "engine/net/NetworkTap.h"

namespace zv {

class ReplayWriter;

class ReplayRecorder : public InputSink, public NetworkTap {
  public:
    explicit ReplayRecorder(ReplayWriter& new_writer) : writer(new_writer) {}

    void deliverKey(Keyboard::Key key, KeyboardAction action) override;
    void deliverMouse(MouseAction action, MouseButton button, Vector position) override;
    void deliverClose() override;

    void noteEvent(int label, int sock_index, int bytes) override;
    void noteAnswer(int answer) override;
    void noteReceived(int answer, const void* body) override;

  private:
    ReplayWriter& writer;
};

} // namespace zv
