#pragma once
/// \class zv::InputState
/// Which keys and mouse buttons are down now, and where the pointer is, as
/// the keyboard and mouse events the input manager sends have told it: it
/// is fed every event as it is sent, so it answers alike in a window, a
/// terminal, headless and while a recording is replayed.
///
/// A key is down from its KEY_PRESSED (or a KEY_HELD) until its
/// KEY_RELEASED. A key that has been reported KEY_HELD stays down only while
/// every frame reports it so: a window that loses the focus, for one,
/// stops reporting its keys without releasing them. Keys that are never
/// reported held (F11, F12, those without an engine code) stay down until
/// their release. A mouse button has no release event: it is down in the
/// frame of its CLICKED and while every frame reports it PRESSED. Positions
/// are in character cells of the window, as the events carry them.

#include <array>

#include "engine/core/Vector.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"

namespace zv {

class InputState {
  public:
    /// Keys from 0 to KEY_SLOTS - 1 are followed (every engine key, and
    /// every window library key + 97); others are never down.
    static constexpr int KEY_SLOTS = 256;

    /// What one event says about the keys, the buttons or the pointer.
    void note(const EventKeyboard& keyboard);
    void note(const EventMouse& mouse);
    /// The frame's input has all been sent.
    void endFrame();

    bool isKeyDown(Keyboard::Key key) const;
    bool isButtonDown(Mouse::Button button) const;
    /// Where the last mouse event put the pointer, (0, 0) before any.
    Vector getMousePosition() const { return mouse_position; }

  private:
    // The frame whose input is being sent (or, between two, the next one).
    int frame = 0;
    struct KeyState {
        bool down = false;
        // The frame the key was last reported held, or -1 when it has not
        // been since it went down.
        int held_frame = -1;
    };
    std::array<KeyState, KEY_SLOTS> keys{};
    // The frame each button was last reported down, CLICKED or PRESSED.
    std::array<int, 3> button_frames{{-2, -2, -2}};
    Vector mouse_position;
};

} // namespace zv
