#pragma once
/// \class zv::InputSource
/// Where a frame's raw input comes from: a window (WindowInput), the
/// terminal (TerminalScreen), the headless reader (HeadlessInput), a
/// recording being replayed, or a test's script. Once a frame the input
/// manager asks its source to read and turns what the source hands its sink
/// into keyboard and mouse events, the same way whatever the source. Another
/// source is one class: InputManager::setSource() reads it instead of the
/// devices.
///
///     class Script : public zv::InputSource {        // Q in the tenth frame
///         int frame = 0;
///         void readInput(zv::InputSink& sink) override {
///             if (++frame == 10) sink.deliverKey(zv::Keyboard::Q, zv::KEY_PRESSED);
///         }
///     };

namespace zv {

class InputSink;

class InputSource {
  public:
    virtual ~InputSource() = default;

    /// Hands this frame's input to sink in the order it happened; after a
    /// close, nothing more.
    virtual void readInput(InputSink& sink) = 0;
    /// The input manager's start-up and shut-down, for the devices it reads:
    /// a window turns its key repeat off, and on again. Nothing by default.
    virtual void startReading() {}
    virtual void stopReading() {}
};

} // namespace zv
