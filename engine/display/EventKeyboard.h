#pragma once
/// \class zv::EventKeyboard
/// A key went down, came up or is down during this frame. Keys are the
/// engine's own codes, independent of the window library.

#include "engine/core/Event.h"

namespace zv {

const std::string KEYBOARD_EVENT = "zv-keyboard";

namespace Keyboard {

/// The engine's key codes. Keys without a code of their own arrive as the
/// window library's key code + 97, so the type holds any int.
enum Key : int {
    UNDEFINED_KEY = -1,
    SPACE,
    RETURN,
    ESCAPE,
    TAB,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    PAUSE,
    MINUS,
    PLUS,
    TILDE,
    PERIOD,
    COMMA,
    SLASH,
    EQUAL,
    BACKSLASH,
    MULTIPLY,
    QUOTE,
    SEMICOLON,
    LEFT_CONTROL,
    RIGHT_CONTROL,
    LEFT_SHIFT,
    RIGHT_SHIFT,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    NUM1,
    NUM2,
    NUM3,
    NUM4,
    NUM5,
    NUM6,
    NUM7,
    NUM8,
    NUM9,
    NUM0,
    BACKSPACE,
};

/// Added to the window library's code of a key without an engine code.
constexpr int UNMAPPED_KEY_OFFSET = 97;

/// Whether a key that is down is reported KEY_HELD every frame, as a window
/// reports it: every engine key but F11 and F12; keys without an engine
/// code only go down and come up.
bool isReportedHeld(Key key);

} // namespace Keyboard

/// What happened to a key.
enum KeyboardAction {
    UNDEFINED_KEYBOARD_ACTION = -1,
    KEY_PRESSED,  ///< went down
    KEY_RELEASED, ///< came up
    KEY_HELD,     ///< is down during this frame
};

class EventKeyboard : public Event {
  public:
    EventKeyboard();

    virtual void setKey(Keyboard::Key new_key);
    virtual Keyboard::Key getKey() const;
    virtual void setKeyboardAction(KeyboardAction new_keyboard_action);
    virtual KeyboardAction getKeyboardAction() const;

  private:
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    KeyboardAction keyboard_action = UNDEFINED_KEYBOARD_ACTION;
};

} // namespace zv
