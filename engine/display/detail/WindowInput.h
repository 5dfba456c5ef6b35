#pragma once
/// \class zv::WindowInput
/// The input of a desktop window, as an input source: each frame the
/// window's pending events in the order they came (key presses and
/// releases, pointer moves, clicks; a close ends the frame's input), then,
/// while the window has the keyboard focus, the mouse buttons and keys
/// held, which are read from the whole display: what is typed into another
/// application is not the game's. SFML's keys become the engine's key codes,
/// the window's pixels character cells. The window screen owns one; the
/// window is not its own.

#include <SFML/Window/Event.hpp>

#include "engine/display/EventKeyboard.h"
#include "engine/display/InputSource.h"

namespace sf {
class Window;
}

namespace zv {

class WindowInput : public InputSource {
  public:
    /// The window read from; null: nothing is read.
    void setWindow(sf::Window* new_window);

    /// Turns the window's key repeat off, so that a held key gives one press.
    void startReading() override;
    /// Turns key repeat back on.
    void stopReading() override;
    /// One frame of the window's input: its pending events, then, with the
    /// focus, the buttons and keys held.
    void readInput(InputSink& sink) override;

    /// Hands the sink the input of one window event, or notes a change of
    /// focus. False for a close: the frame's other input is dropped.
    bool handleEvent(const sf::Event& event, InputSink& sink);
    /// The event for an SFML key event, with the engine key set and the
    /// action still undefined.
    static EventKeyboard toEventKeyboard(const sf::Event::KeyEvent& key_event);

  private:
    void sendHeldButtons(InputSink& sink) const;
    void sendHeldKeys(InputSink& sink) const;

    sf::Window* window = nullptr;
    // Whether the window has the keyboard focus, as its focus events last said.
    bool has_focus = false;
};

} // namespace zv
