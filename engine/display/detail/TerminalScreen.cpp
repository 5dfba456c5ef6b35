#include "engine/display/detail/TerminalScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SFML/Graphics/Shape.hpp>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/core/detail/PlatformTerminal.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputSink.h"
#include "engine/display/detail/TerminalCapabilities.h"
#include "engine/display/detail/TerminalText.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

// How often the game looks for a resize while the terminal is too small.
constexpr int RESIZE_POLL_MS = 50;
// Bytes read from the terminal at once, and in one frame at most: a flood
// of input waits for the next frames instead of stalling this one.
constexpr std::size_t READ_CHUNK = 256;
constexpr std::size_t INPUT_BYTES_PER_FRAME = 64 * 1024;

// The cell holding a window pixel: a character at cell (c, r) starts at
// pixel (c, r) times the cell size, as in the window.
int pixelColumn(float x) {
    return static_cast<int>(std::floor(x / charWidth()));
}

int pixelRow(float y) {
    return static_cast<int>(std::floor(y / charHeight()));
}

// The figure's colour seen through its opacity over the background.
sf::Color blend(sf::Color fill, sf::Color background) {
    const auto mix = [&fill](sf::Uint8 over, sf::Uint8 under) {
        return static_cast<sf::Uint8>((over * fill.a + under * (255 - fill.a)) / 255);
    };
    return sf::Color(mix(fill.r, background.r), mix(fill.g, background.g),
                     mix(fill.b, background.b));
}

// As from a window: F11, F12 and the keys without an engine code go down
// and come up, but are never reported held.
bool reportedHeld(Keyboard::Key key) {
    return key != Keyboard::F11 && key != Keyboard::F12 && key <= Keyboard::BACKSPACE;
}

int buttonIndex(MouseButton button) {
    return button >= Mouse::LEFT && button <= Mouse::MIDDLE ? button : -1;
}

} // namespace

TerminalScreen::TerminalScreen() = default;

TerminalScreen::~TerminalScreen() {
    close();
}

int TerminalScreen::open() {
    const Config& config = Config::getInstance();
    LogManager& log = LogManager::getInstance();
    if (!platform::isTerminal()) {
        log.writeLog("DisplayManager::startUp(): Error! Standard input and output must be a "
                     "terminal for display:terminal.");
        return -1;
    }
    const TerminalCapabilities terminal = TerminalCapabilities::fromEnvironment();
    if (!terminal.isKnown()) {
        log.writeLog("DisplayManager::startUp(): Error! The game cannot draw in this terminal "
                     "(%s): it draws in the xterm family of terminals and those that speak as "
                     "it does (screen, tmux, rxvt, kitty, ...) and on the Linux console. Set "
                     "TERM to the terminal's name, such as xterm-256color.",
                     terminal.describe().c_str());
        return -1;
    }
    if (!platform::takeTerminal(terminal.getSetup(), terminal.getRestore())) {
        log.writeLog("DisplayManager::startUp(): Error! Cannot put the terminal in raw mode.");
        return -1;
    }
    opened = true;
    if (!terminal.isFull())
        log.writeLog("DisplayManager::startUp(): Note! In this terminal (%s) the game draws on "
                     "the normal screen, without the mouse and with keys released when their "
                     "repeats stop; the screen is cleared when the game ends.",
                     terminal.describe().c_str());
    platform::catchResize();
    background = colorToSFML(config.getWindowBackgroundColor());
    frame.setColorDepth(terminal.getColorDepth());
    frame.setUtf8(localeUsesUtf8());
    frame.resize(config.getWindowHorizontalChars(), config.getWindowVerticalChars(), background);
    output.reserve(static_cast<std::size_t>(frame.getColumns() * frame.getRows()) * 24);
    fit();
    log.writeLog(1, "DisplayManager::startUp(): drawing in the terminal, %d x %d cells.",
                 terminal_columns, terminal_rows);
    return 0;
}

void TerminalScreen::close() {
    if (!opened) return;
    opened = false;
    // Once the terminal is back, output reaches it again: what came before
    // belongs in the log.
    capture.logAll();
    platform::restoreTerminal();
}

// Takes the terminal's size: centres the grid in it, or notes it is too small.
void TerminalScreen::fit() {
    if (!platform::terminalSize(terminal_columns, terminal_rows)) {
        // No size to read: draw at the top left and hope.
        terminal_columns = frame.getColumns();
        terminal_rows = frame.getRows();
    }
    too_small = terminal_columns < frame.getColumns() || terminal_rows < frame.getRows();
    origin_left = too_small ? 0 : (terminal_columns - frame.getColumns()) / 2;
    origin_top = too_small ? 0 : (terminal_rows - frame.getRows()) / 2;
    frame.setOrigin(origin_left, origin_top);
    frame.invalidate();
}

void TerminalScreen::drawCh(Vector view_pos, char32_t code, sf::Color color) {
    // Halves go to the cell on the right and below, as rounding the pixel would.
    frame.put(static_cast<int>(std::floor(view_pos.getX() + 0.5f)),
              static_cast<int>(std::floor(view_pos.getY() + 0.5f)), code, color);
}

int TerminalScreen::drawShape(const sf::Shape& figure) {
    const sf::FloatRect bounds = figure.getGlobalBounds();
    const sf::Color color = blend(figure.getFillColor(), background);
    const float width = charWidth();
    const float height = charHeight();
    // Cells whose centres lie inside the figure's bounds.
    const int first_column = pixelColumn(bounds.left + width / 2);
    const int last_column = pixelColumn(bounds.left + bounds.width - width / 2);
    const int first_row = pixelRow(bounds.top + height / 2);
    const int last_row = pixelRow(bounds.top + bounds.height - height / 2);
    if (first_column <= last_column && first_row <= last_row) {
        for (int row = first_row; row <= last_row; row++)
            for (int column = first_column; column <= last_column; column++)
                frame.put(column, row, '#', color);
        return 0;
    }
    // Smaller than a cell: a dot, or a star for one of a tenth of a cell or more.
    const bool tiny = bounds.width * bounds.height < width * height / 10;
    frame.put(pixelColumn(bounds.left + bounds.width / 2), pixelRow(bounds.top + bounds.height / 2),
              tiny ? '.' : '*', color);
    return 0;
}

int TerminalScreen::show() {
    if (!opened) return -1;
    capture.logLines();
    if (platform::takeResize()) fit();
    if (too_small) waitUntilFits();
    if (too_small) return 0; // a stop came while waiting
    frame.render(output);
    const bool written = write(output);
    output.clear();
    return written ? 0 : -1;
}

// Says what is wrong on one line and waits for a resize that makes room.
void TerminalScreen::waitUntilFits() {
    LogManager& log = LogManager::getInstance();
    while (too_small && !platform::stopRequested()) {
        log.writeLog("DisplayManager::swapBuffers(): Note! The terminal is %d x %d, the game needs "
                     "%d x %d: waiting for a resize.",
                     terminal_columns, terminal_rows, frame.getColumns(), frame.getRows());
        char message[160];
        const int length = std::snprintf(
            message, sizeof message, "Terminal too small (%dx%d): please make it at least %dx%d.",
            terminal_columns, terminal_rows, frame.getColumns(), frame.getRows());
        const int shown = std::max(0, std::min(length, terminal_columns - 1));
        output.assign("\x1b[0m\x1b[2J\x1b[H");
        output.append(message, static_cast<std::size_t>(shown));
        write(output);
        output.clear();
        while (!platform::takeResize() && !platform::stopRequested())
            platform::sleepMilliseconds(RESIZE_POLL_MS);
        fit();
    }
}

bool TerminalScreen::write(const std::string& bytes) {
    // A terminal that hung up has no one to show anything to.
    if (bytes.empty() || platform::terminalLost()) return true;
    if (platform::writeTerminal(bytes.data(), bytes.size())) return true;
    if (!write_failed)
        LogManager::getInstance().writeLog(
            "DisplayManager::swapBuffers(): Error! Cannot write to the terminal.");
    write_failed = true;
    return false;
}

void TerminalScreen::readInput(InputSink& input) {
    readBytes();
    TerminalEvent event;
    while (parser.next(event)) {
        if (event.kind == TerminalEvent::KEY)
            handleKey(event, input);
        else
            handleMouse(event, input);
    }
    keys.expire(platform::nowMicroseconds() / 1000, released);
    for (Keyboard::Key key : released)
        input.deliverKey(key, KEY_RELEASED);
    released.clear();
    sendHeld(input);
}

void TerminalScreen::readBytes() {
    char buffer[READ_CHUNK];
    bool any = false;
    for (std::size_t read = 0; read < INPUT_BYTES_PER_FRAME;) {
        const long got = platform::readTerminal(buffer, sizeof buffer);
        if (got <= 0) break;
        parser.feed(buffer, static_cast<std::size_t>(got));
        read += static_cast<std::size_t>(got);
        any = true;
    }
    // A frame with nothing new: an escape byte still waiting was the key.
    if (!any) parser.flush();
}

void TerminalScreen::handleKey(const TerminalEvent& event, InputSink& input) {
    // With the kitty protocol Ctrl-C and Ctrl-\ arrive as keys, not as signals.
    const bool stop_key = event.key == Keyboard::C || event.key == Keyboard::BACKSLASH;
    if (event.control && stop_key && event.action != KEY_RELEASED) {
        platform::requestStop();
        return;
    }
    if (event.action == KEY_RELEASED) {
        if (keys.release(event.key)) input.deliverKey(event.key, KEY_RELEASED);
        return;
    }
    if (keys.press(event.key, platform::nowMicroseconds() / 1000, event.kitty))
        input.deliverKey(event.key, KEY_PRESSED);
}

void TerminalScreen::handleMouse(const TerminalEvent& event, InputSink& input) {
    pointer = Vector(static_cast<float>(event.column - origin_left),
                     static_cast<float>(event.row - origin_top));
    const int index = buttonIndex(event.button);
    if (event.released) {
        if (index >= 0) buttons_down[index] = false;
        return;
    }
    if (event.mouse_action == CLICKED && index >= 0) buttons_down[index] = true;
    input.deliverMouse(event.mouse_action, event.button, pointer);
}

// What is down during this frame: buttons first, as from a window.
void TerminalScreen::sendHeld(InputSink& input) const {
    for (MouseButton button : {Mouse::LEFT, Mouse::RIGHT, Mouse::MIDDLE})
        if (buttons_down[button]) input.deliverMouse(PRESSED, button, pointer);
    for (const HeldKeys::Held& down : keys.getHeld())
        if (reportedHeld(down.key)) input.deliverKey(down.key, KEY_HELD);
}

} // namespace zv
