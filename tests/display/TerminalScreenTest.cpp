// The terminal screen on a real pseudo-terminal: a child process draws
// through the display manager with display:terminal, the parent reads what
// reached the terminal.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/Shape.h"
#include "engine/text/Config.h"
#include "support/EnvironmentVariable.h"
#include "support/PseudoTerminal.h"
#include "support/TempFile.h"

namespace zv {
namespace {

// The drawing the child makes, and the log it writes to.
void (*current_drawing)() = nullptr;
const std::string* child_log = nullptr;

// Runs draw in a child on an 80 x 24 pseudo-terminal of 16 colours between
// start-up and shut-down of the display, with a swap after it; answers
// everything the child wrote, or "exit <code>" when it failed.
std::string drawnOnTerminal(void (*draw)()) {
    const test::TempFile log("");
    current_drawing = draw;
    child_log = &log.path();
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        setenv("ZORVANE_LOG", child_log->c_str(), 1);
        setenv("TERM", "xterm", 1);
        unsetenv("COLORTERM");
        LogManager::getInstance().startUp();
        Config::getInstance().loadConfig("display:terminal,");
        DisplayManager& display = DisplayManager::getInstance();
        if (display.startUp() != 0) _exit(2);
        display.swapBuffers(); // the first frame clears
        current_drawing();
        display.swapBuffers();
        display.shutDown();
        _exit(0);
    });
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        return "exit " + std::to_string(WEXITSTATUS(run.status));
    return run.written;
}

// The setup, the first frame's clear, the second frame, the restore.
std::string frameWritten(const std::string& written) {
    const std::string clear = "\x1b[2J";
    const std::string restore = "\x1b[<u";
    const std::size_t from = written.find(clear);
    const std::size_t to = written.rfind(restore);
    if (from == std::string::npos || to == std::string::npos || to < from) return written;
    return written.substr(from + clear.size(), to - from - clear.size());
}

TEST(TerminalScreen, CharactersGoToTheNearestCell) {
    const std::string written = drawnOnTerminal([] {
        DisplayManager& display = DisplayManager::getInstance();
        display.drawCh(Vector(10.4f, 5.6f), 'A', WHITE);
        display.drawCh(Vector(10.5f, 5.5f), 'B', WHITE); // halves go right and down
        display.drawCh(Vector(40, 23), 'C', RED);
    });
    EXPECT_EQ(frameWritten(written), "\x1b[7;11H\x1b[97mAB\x1b[24;41H\x1b[91mC");
    // Taken and given back.
    EXPECT_EQ(written.rfind("\x1b[?1049h\x1b[?25l", 0), 0u);
    EXPECT_NE(written.find("\x1b[?25h\x1b[?1049l"), std::string::npos);
}

TEST(TerminalScreen, ShapesAreDrawnAsTheCellsTheyCover) {
    const std::string written = drawnOnTerminal([] {
        Shape small; // a particle: a few pixels at the top left of cell (30, 10)
        small.setSize(3);
        small.setColor(RED);
        small.draw(Vector(30, 10));
        Shape large; // a square of 40 pixels turned 45 degrees: 5 cells wide, 2 high
        large.setType(SQUARE);
        large.setSize(40);
        large.setColor(GREEN);
        large.draw(Vector(60, 5));
    });
    EXPECT_EQ(frameWritten(written), "\x1b[5;60H\x1b[92m#####\x1b[6;60H#####\x1b[11;31H\x1b[91m.");
}

void drawMixedCharacters() {
    DisplayManager::getInstance().drawString(Vector(0, 0), "┌─é█漢x", LEFT_JUSTIFIED, WHITE);
}

TEST(TerminalScreen, WritesUtf8WhereTheLocaleSaysUtf8) {
    const test::EnvironmentVariable lc_all("LC_ALL", "C.UTF-8");
    EXPECT_EQ(frameWritten(drawnOnTerminal(drawMixedCharacters)), "\x1b[H\x1b[97m┌─é█漢x");
}

TEST(TerminalScreen, WritesAsciiLookAlikesUnderLangC) {
    const test::EnvironmentVariable lc_all("LC_ALL", nullptr);
    const test::EnvironmentVariable lc_ctype("LC_CTYPE", nullptr);
    const test::EnvironmentVariable lang("LANG", "C");
    const std::string written = drawnOnTerminal(drawMixedCharacters);
    // The wide character's look-alike and a blank keep the next one in its cell.
    EXPECT_EQ(frameWritten(written), "\x1b[H\x1b[97m+-e#? x");
    EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    })) << "a byte outside ASCII reached the terminal";
}

} // namespace
} // namespace zv
