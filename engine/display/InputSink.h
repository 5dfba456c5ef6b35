#pragma once
/// \class zv::InputSink
/// Takes raw input one item at a time, in the order it happened: what an
/// InputSource hands a frame's input to. The input manager is the sink every
/// source reads into and turns each item into an event; a recorder is one
/// too, set as the input manager's tap. Positions are in character cells of
/// the window.

#include "engine/core/Vector.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"

namespace zv {

class InputSink {
  public:
    virtual ~InputSink() = default;

    /// A key went down (KEY_PRESSED), came up (KEY_RELEASED) or is down
    /// during this frame (KEY_HELD).
    virtual void deliverKey(Keyboard::Key key, KeyboardAction action) = 0;
    /// A button went down (CLICKED) or is down during this frame (PRESSED),
    /// or the pointer moved (MOVED, with no button).
    virtual void deliverMouse(MouseAction action, MouseButton button, Vector position) = 0;
    /// The window was closed: the game ends, and the source hands over
    /// nothing more this frame.
    virtual void deliverClose() = 0;
};

} // namespace zv
