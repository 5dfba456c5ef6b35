#pragma once
/// \class zv::TerminalCapabilities
/// What the terminal the game runs in can take, from TERM and COLORTERM, and
/// the escape sequences that take it over and give it back. Terminals of the
/// xterm family and those that speak as it does (screen, tmux, rxvt, kitty,
/// alacritty, foot, WezTerm, ...) get the alternate screen, the mouse and
/// the kitty keyboard protocol's request. The Linux console gets none of
/// these (it has none): the game draws on its normal screen, which is
/// cleared when the game ends. Any other TERM, "dumb" or none at all, may
/// not even move its cursor: the game refuses it rather than write escape
/// sequences it cannot take. Colours are 24-bit when COLORTERM says the
/// terminal shows them, else the nearest of 256 (TERM names a 256-colour
/// terminal) or of 16.

#include <string>

#include "engine/display/detail/TerminalFrame.h"

namespace zv {

class TerminalCapabilities {
  public:
    /// The terminal named by TERM and COLORTERM, either null when unset.
    TerminalCapabilities(const char* term, const char* colorterm);
    /// The terminal of this process's environment.
    static TerminalCapabilities fromEnvironment();

    /// Whether the game can draw there at all.
    bool isKnown() const { return known; }
    /// Whether it has an alternate screen, mouse reports and key releases
    /// (the xterm family) or none of them (the Linux console).
    bool isFull() const { return full; }
    /// TERM as a log line quotes it: "TERM=xterm", or "TERM not set".
    const std::string& describe() const { return description; }

    ColorDepth getColorDepth() const { return depth; }
    /// Written when the game takes the terminal, and when it gives it back.
    const char* getSetup() const;
    const char* getRestore() const;

  private:
    bool known = false;
    bool full = false;
    std::string description;
    ColorDepth depth = ColorDepth::COLORS_16;
};

} // namespace zv
