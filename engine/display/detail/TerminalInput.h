#pragma once
/// \class zv::TerminalInput
/// Reads the bytes a terminal sends for keys and the mouse: plain characters,
/// control keys, the escape sequences of arrows, editing and function keys,
/// the kitty keyboard protocol's key reports (with real press, repeat and
/// release) and SGR (1006) mouse reports. Bytes may arrive split anywhere: an
/// unfinished sequence waits for the rest. Anything it cannot read is
/// dropped, with one log line for each time next() runs out of reports: the
/// first thing dropped and how many bytes followed it, so that any amount of
/// garbage costs one line.

#include <cstddef>
#include <string>

#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"

namespace zv {

/// One key or mouse report.
struct TerminalEvent {
    enum Kind { KEY, MOUSE } kind = KEY;

    /// A key: the engine key, and what happened to it. Legacy keys arrive
    /// only as KEY_PRESSED (a press or one of its repeats); kitty reports say
    /// KEY_PRESSED, KEY_HELD (a repeat) or KEY_RELEASED.
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    KeyboardAction action = KEY_PRESSED;
    /// Whether the report came in the kitty protocol's form.
    bool kitty = false;
    /// Whether Control was held (only known for escape-sequence reports).
    bool control = false;

    /// The mouse: CLICKED for a button going down, MOVED for motion;
    /// released is set (action undefined) when a button comes up.
    MouseAction mouse_action = UNDEFINED_MOUSE_ACTION;
    MouseButton button = Mouse::UNDEFINED_MOUSE_BUTTON;
    bool released = false;
    /// The terminal cell, 0-based from the terminal's top-left corner.
    int column = 0;
    int row = 0;
};

class TerminalInput {
  public:
    /// Adds bytes read from the terminal.
    void feed(const char* data, std::size_t size);
    /// Takes the next complete report; false when there is none.
    bool next(TerminalEvent& event);
    /// Nothing more came: until next() answers false again, a lone escape
    /// byte is the Escape key, and an unfinished sequence is dropped.
    void flush();

  private:
    // What reading at the front of the pending bytes found.
    enum Outcome { EVENT, SKIPPED, INCOMPLETE };
    Outcome readOne(TerminalEvent& event);
    Outcome readEscape(TerminalEvent& event);
    Outcome readCsi(TerminalEvent& event);
    Outcome readSs3(TerminalEvent& event);
    Outcome drop(std::size_t length, const char* why);
    void reportDropped();

    std::string pending;
    std::size_t start = 0;
    bool flushing = false;
    // Bytes dropped since the last report, and the first of them.
    std::size_t dropped = 0;
    std::string first_dropped;
    const char* first_dropped_why = "";
    std::size_t first_dropped_length = 0;
};

} // namespace zv
