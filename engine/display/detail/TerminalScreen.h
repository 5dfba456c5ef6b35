#pragma once
/// \class zv::TerminalScreen
/// The character grid in the terminal the program runs in, through standard
/// input and output only (so it plays over SSH). It takes the terminal's
/// alternate screen with the cursor hidden and gives it back on every exit;
/// TerminalCapabilities says which terminals it draws in, and how. While it
/// draws, nothing else reaches the terminal: engine lines the player must
/// read are shown once it is given back, anything else written on standard
/// output or error goes to the log (TerminalCapture). Each frame writes only
/// the cells that changed. The grid is centred in a larger terminal; a
/// smaller one shows a one-line message and the game waits until it is made
/// large enough.
///
/// Keys: a classic terminal reports a key when it goes down and repeats it
/// while held, but never its release. A game sees KEY_PRESSED at the first
/// byte, KEY_HELD every frame while the repeats keep coming and KEY_RELEASED
/// once they stop (HeldKeys says after how long). Terminals with the kitty
/// keyboard protocol report releases, and those are used. Mouse buttons
/// give CLICKED, then PRESSED every frame until released; moves give MOVED,
/// at whole cells.

#include <string>
#include <vector>

#include "engine/display/detail/HeldKeys.h"
#include "engine/display/detail/Screen.h"
#include "engine/display/detail/TerminalCapture.h"
#include "engine/display/detail/TerminalFrame.h"
#include "engine/display/detail/TerminalInput.h"

namespace zv {

class TerminalScreen : public Screen {
  public:
    TerminalScreen();
    ~TerminalScreen() override;

    int open() override;
    void close() override;
    /// Into the nearest cell; the screen's shake does not move it.
    void drawCh(Vector view_pos, char32_t code, sf::Color color) override;
    /// As the cells the figure covers (those whose centres it holds), or the
    /// one cell under its middle, each a character in the figure's colour
    /// mixed with the background by its opacity: '#' for covered cells, '*'
    /// for a figure of a tenth of a cell or more, '.' for a smaller one.
    int drawShape(const sf::Shape& figure) override;
    /// Writes the changes; while the terminal is too small, waits for a
    /// resize (or a stop request) instead.
    int show() override;
    void readInput(InputSink& input) override;

    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

  private:
    void fit();
    void waitUntilFits();
    bool write(const std::string& bytes);
    void readBytes();
    void handleKey(const TerminalEvent& event, InputSink& input);
    void handleMouse(const TerminalEvent& event, InputSink& input);
    void sendHeld(InputSink& input) const;

    bool opened = false;
    TerminalFrame frame;
    TerminalInput parser;
    HeldKeys keys;
    TerminalCapture capture;
    // The terminal is smaller than the grid: nothing is drawn.
    bool too_small = false;
    int terminal_columns = 0;
    int terminal_rows = 0;
    int origin_left = 0;
    int origin_top = 0;
    sf::Color background;
    // Reused every frame, so a frame allocates nothing once warm.
    std::string output;
    std::vector<Keyboard::Key> released;
    bool buttons_down[3] = {};
    Vector pointer;
    bool write_failed = false;
};

} // namespace zv
