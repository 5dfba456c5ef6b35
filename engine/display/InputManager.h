#pragma once
/// \class zv::InputManager
/// Turns raw input into keyboard and mouse events once per frame. The input
/// comes from a source (InputSource): the devices, which are the display's
/// screen (a window's events and held keys, or a terminal's bytes) or,
/// headless, the headless reader; or a source set in their place, such as a
/// recording being replayed or a test's script. Whatever the source, each
/// key, button and move it hands over becomes one event, sent at once to
/// the objects interested, in the order the source gave them; a window's
/// close sets game over and ends the frame's input. Keys arrive as the
/// engine's key codes, mouse positions in character cells of the window.
/// A tap, when set, sees every input just before it becomes an event: a
/// recording is written there.
///
/// Beside the events, it answers what is down now: isKeyDown(),
/// isButtonDown() and getMousePosition() follow the events it sends (see
/// InputState), so they answer alike on every screen, headless and while
/// replaying.

#include <string>

#include "engine/core/Manager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/HeadlessInput.h"
#include "engine/display/InputSink.h"
#include "engine/display/InputState.h"

namespace zv {

class InputManager : public Manager, public InputSink {
  public:
    /// The one input manager, made on first use.
    static InputManager& getInstance();

    /// Accepts "zv-keyboard" and "zv-mouse".
    bool isValid(std::string event_type) const override;
    /// Needs the display manager started first, unless headless; tells the
    /// devices (a window turns its key repeat off, so a held key gives one
    /// press).
    int startUp() override;
    /// Tells the devices (a window turns key repeat back on).
    void shutDown() override;

    /// Sends this frame's keyboard and mouse events: what the source reads.
    void getInput();

    /// Whether the key is down, as the keyboard events sent so far say.
    bool isKeyDown(Keyboard::Key key) const { return state.isKeyDown(key); }
    /// Whether the button is down, as the mouse events sent so far say.
    bool isButtonDown(Mouse::Button button) const { return state.isButtonDown(button); }
    /// The pointer, in character cells of the window, as the last mouse
    /// event put it.
    Vector getMousePosition() const { return state.getMousePosition(); }

    /// Reads source instead of the devices from the next frame on; null:
    /// the devices again. Not owned.
    void setSource(InputSource* new_source);
    /// The devices: headless, the headless reader; else the display's
    /// screen, or null when it has none.
    InputSource* getDevices();
    /// The input of a run without a screen (tests, scripted recordings):
    /// called once a frame while headless, it hands its sink what a screen
    /// would. Empty: no input.
    void setHeadlessReader(HeadlessInput::Reader reader);
    /// Hands every input to tap just before it becomes an event; null: no
    /// tap. Not owned.
    void setTap(InputSink* new_tap);

    /// One key, button or move as a source hands it over: sent to the
    /// objects interested at once. Positions are in character cells.
    void deliverKey(Keyboard::Key key, KeyboardAction action) override;
    void deliverMouse(MouseAction action, MouseButton button, Vector position) override;
    /// The window was closed: game over is set.
    void deliverClose() override;

    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

  protected:
    /// Keyboard and mouse events reach only the objects a pause does not hold.
    bool reaches(const Object* p_o) const override;

  private:
    InputManager();
    ~InputManager() override;

    // Every event passes here: the tap sees it first, then the state.
    void send(const EventKeyboard& keyboard);
    void send(const EventMouse& mouse);

    HeadlessInput headless;
    InputSource* source = nullptr;
    InputSink* tap = nullptr;
    InputState state;
};

} // namespace zv
