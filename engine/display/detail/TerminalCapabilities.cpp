#include "engine/display/detail/TerminalCapabilities.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/LogManager.h"

namespace zv {

namespace {

// Alternate screen, hidden cursor, every mouse motion reported in SGR form,
// and the kitty protocol's key reports with event types for every key
// (flags 1 + 2 + 8) where the terminal has it; others ignore that request.
constexpr const char* FULL_SETUP = "\x1b[?1049h\x1b[?25l\x1b[?1003h\x1b[?1006h\x1b[>11u";
// The same undone, in reverse order, and colours reset.
constexpr const char* FULL_RESTORE = "\x1b[<u\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?25h\x1b[?1049l";
// The Linux console: the cursor hidden, and the game's picture wiped at the
// end, as there is no alternate screen to leave.
constexpr const char* CONSOLE_SETUP = "\x1b[?25l";
constexpr const char* CONSOLE_RESTORE = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h";

// TERM names, alone or followed by '-' or '.' and a variant
// ("xterm-256color", "screen.xterm-256color"), with the full set of escapes.
const char* const FULL_TERMINALS[] = {
    "xterm",   "screen", "tmux", "rxvt",  "kitty",   "alacritty", "foot",    "wezterm",
    "ghostty", "st",     "vte",  "gnome", "konsole", "putty",     "contour", "mlterm",
};
constexpr const char* CONSOLE = "linux";

bool isOfFamily(const char* term, const char* family) {
    const std::size_t length = std::strlen(family);
    return std::strncmp(term, family, length) == 0 &&
           (term[length] == '\0' || term[length] == '-' || term[length] == '.');
}

ColorDepth colorDepth(const char* term, const char* colorterm) {
    if (colorterm &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColorDepth::TRUE_COLOR;
    if (term && std::strstr(term, "256color")) return ColorDepth::COLORS_256;
    return ColorDepth::COLORS_16;
}

} // namespace

TerminalCapabilities::TerminalCapabilities(const char* term, const char* colorterm)
    : description(term ? "TERM=" + logExcerpt(term) : "TERM not set"),
      depth(colorDepth(term, colorterm)) {
    if (!term) return;
    for (const char* family : FULL_TERMINALS)
        if (isOfFamily(term, family)) known = full = true;
    if (isOfFamily(term, CONSOLE)) known = true;
}

TerminalCapabilities TerminalCapabilities::fromEnvironment() {
    return TerminalCapabilities(std::getenv("TERM"), std::getenv("COLORTERM"));
}

const char* TerminalCapabilities::getSetup() const {
    return full ? FULL_SETUP : CONSOLE_SETUP;
}

const char* TerminalCapabilities::getRestore() const {
    return full ? FULL_RESTORE : CONSOLE_RESTORE;
}

} // namespace zv
