#pragma once
/// \class zv::InputManager
/// Turns the screen's input into keyboard and mouse events once per frame:
/// first presses, releases, moves and clicks in the order they arrived, then
/// the mouse buttons and keys being held. Keys arrive as the engine's key
/// codes, mouse positions in character cells of the window. In a window, held
/// keys and buttons are sampled only while it has the focus: what is typed
/// into another application is not the game's. A terminal reports its input
/// as TerminalScreen describes.

#include <functional>
#include <string>

#include <SFML/Window/Event.hpp>

#include "engine/core/Manager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"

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
    /// The input of a run without a screen (tests, scripted recordings):
    /// called once a frame by getInput(), it sends events with deliverKey()
    /// and deliverMouse() as a screen would. Empty: no input.
    void setHeadlessReader(std::function<void(InputManager&)> reader);
    /// One frame of a window's input: its pending events, then, with the
    /// focus, the buttons and keys held.
    void readWindow(sf::Window& window);
    /// Sends one keyboard event to the objects interested.
    void deliverKey(Keyboard::Key key, KeyboardAction action) const;
    /// Sends one mouse event; the position is in character cells of the window.
    void deliverMouse(MouseAction action, MouseButton button, Vector position) const;
    /// Send a recorded event to the objects interested, as it reached them
    /// when it was recorded.
    void replayKey(Keyboard::Key key, KeyboardAction action) const;
    void replayMouse(MouseAction action, MouseButton button, Vector position) const;
    /// Sends the engine event for one window event, or notes a change of
    /// focus. Returns false for a window close: game over is set and the
    /// frame's other input is dropped.
    bool handleEvent(const sf::Event& event);

    /// The event for an SFML key event, with the engine key set and the
    /// action still undefined.
    static EventKeyboard toEventKeyboard(const sf::Event::KeyEvent& key_event);

    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

  protected:
    /// Keyboard and mouse events reach only the objects a pause does not hold.
    bool reaches(const Object* p_o) const override;

  private:
    InputManager();
    ~InputManager() override;

    void sendKey(EventKeyboard keyboard, KeyboardAction action) const;
    // Every device's event passes here: a recording notes it, a replay drops it.
    void send(const EventKeyboard& keyboard) const;
    void send(const EventMouse& mouse) const;
    void sendMouse(MouseAction action, MouseButton button, int pixel_x, int pixel_y) const;
    void sendHeldButtons(const sf::Window& window) const;
    void sendHeldKeys() const;

    // Whether the window has the keyboard focus, as its focus events last said.
    bool has_focus = false;
    std::function<void(InputManager&)> headless_reader;
};

} // namespace zv
