#pragma once
/// \class zv::InputManager
/// Turns the screen's input into keyboard and mouse events once per frame:
/// first presses, releases, moves and clicks in the order they arrived, then
/// the mouse buttons and keys being held. Keys arrive as the engine's key
/// codes, mouse positions in character cells of the window. In a window, held
/// keys and buttons are sampled only while it has the focus: what is typed
/// into another application is not the game's. A terminal reports its input
/// as TerminalScreen describes.
///
/// Beside the events, it answers what is down now: isKeyDown(),
/// isButtonDown() and getMousePosition() follow the events it sends (see
/// InputState), so they answer alike on every screen, headless and while
/// replaying.

#include <functional>
#include <string>

#include <SFML/Window/Event.hpp>

#include "engine/core/Manager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputState.h"

namespace sf {
class Window;
}

namespace zv {

class InputManager : public Manager {
  public:
    /// The one input manager, made on first use.
    static InputManager& getInstance();

    /// Accepts "zv-keyboard" and "zv-mouse".
    bool isValid(std::string event_type) const override;
    /// Needs the display manager started first, unless headless; turns the
    /// window's key repeat off so a held key gives one press.
    int startUp() override;
    /// Turns key repeat back on.
    void shutDown() override;

    /// Sends this frame's keyboard and mouse events: a screen's, or headless
    /// the headless reader's. While a recording is replayed, the recorded
    /// events go to the game instead, and of the devices only a window's
    /// close is heard.
    void getInput();

    /// Whether the key is down, as the keyboard events sent so far say.
    bool isKeyDown(Keyboard::Key key) const { return state.isKeyDown(key); }
    /// Whether the button is down, as the mouse events sent so far say.
    bool isButtonDown(Mouse::Button button) const { return state.isButtonDown(button); }
    /// The pointer, in character cells of the window, as the last mouse
    /// event put it.
    Vector getMousePosition() const { return state.getMousePosition(); }

    /// The input of a run without a screen (tests, scripted recordings):
    /// called once a frame by getInput(), it sends events with deliverKey()
    /// and deliverMouse() as a screen would. Empty: no input.
    void setHeadlessReader(std::function<void(InputManager&)> reader);
    /// One frame of a window's input: its pending events, then, with the
    /// focus, the buttons and keys held.
    void readWindow(sf::Window& window);
    /// Sends one keyboard event to the objects interested.
    void deliverKey(Keyboard::Key key, KeyboardAction action);
    /// Sends one mouse event; the position is in character cells of the window.
    void deliverMouse(MouseAction action, MouseButton button, Vector position);
    /// Send a recorded event to the objects interested, as it reached them
    /// when it was recorded.
    void replayKey(Keyboard::Key key, KeyboardAction action);
    void replayMouse(MouseAction action, MouseButton button, Vector position);
    /// Sends the engine event for one window event, or notes a change of
    /// focus. Returns false for a window close: game over is set and the
    /// frame's other input is dropped.
    bool handleEvent(const sf::Event& event);

    /// The event for an SFML key event, with the engine key set and the
    /// action still undefined.
    static EventKeyboard toEventKeyboard(const sf::Event::KeyEvent& key_event);

    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

  private:
    InputManager();
    ~InputManager() override;

    void sendKey(EventKeyboard keyboard, KeyboardAction action);
    // Every device's event passes here: a recording notes it, a replay drops it.
    void send(const EventKeyboard& keyboard);
    void send(const EventMouse& mouse);
    void sendMouse(MouseAction action, MouseButton button, int pixel_x, int pixel_y);
    void sendHeldButtons(const sf::Window& window);
    void sendHeldKeys();
    // Every event sent, a device's or a recording's, passes here.
    void dispatch(const EventKeyboard& keyboard);
    void dispatch(const EventMouse& mouse);

    // Whether the window has the keyboard focus, as its focus events last said.
    bool has_focus = false;
    std::function<void(InputManager&)> headless_reader;
    InputState state;
};

} // namespace zv
