// The terminal screen on a real pseudo-terminal: a child process draws
// through the display manager with display:terminal, the parent reads what
// reached the terminal.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/Shape.h"
#include "engine/text/Config.h"
#include "support/EnvironmentVariable.h"
#include "support/LogCapture.h"
#include "support/PseudoTerminal.h"
#include "support/TempFile.h"

namespace zv {
namespace {

// The drawing the child makes, the log it writes to and its terminal's name.
void (*current_drawing)() = nullptr;
const std::string* child_log = nullptr;
const char* child_term = nullptr;

// Runs draw in a child on an 80 x 24 pseudo-terminal of 16 colours between
// start-up and shut-down of the display, with a swap after it; answers
// everything the child wrote, or "exit <code>" when it failed. The log the
// child wrote goes to log_text when asked for.
std::string drawnOnTerminal(void (*draw)(), const char* term = "xterm",
                            std::string* log_text = nullptr) {
    const test::TempFile log("");
    current_drawing = draw;
    child_log = &log.path();
    child_term = term;
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        setenv("ZORVANE_LOG", child_log->c_str(), 1);
        if (child_term)
            setenv("TERM", child_term, 1);
        else
            unsetenv("TERM");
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
    if (log_text) *log_text = log.read();
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        return "exit " + std::to_string(WEXITSTATUS(run.status)) + ", wrote '" + run.written + "'";
    return run.written;
}

// The log's messages, without their time and step count.
std::string messagesOf(const std::string& log_text) {
    std::istringstream lines(log_text);
    std::string messages;
    for (std::string line; std::getline(lines, line);)
        messages += test::messageOf(line) + "\n";
    return messages;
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

// While the game draws, nothing else reaches its picture: a library's lines
// go to the log, a line the player must read follows the restore.
TEST(TerminalScreen, OnlyTheGameDrawsOnItsPicture) {
    std::string log_text;
    const std::string written = drawnOnTerminal(
        [] {
            DisplayManager::getInstance().drawCh(Vector(0, 0), 'A', WHITE);
            std::fprintf(stderr, "AL lib: (WW) no device\n");
            std::printf("a stray printf\n");
            LogManager::getInstance().writeNotice("soundIsOn(): Warning! no audio device");
        },
        "xterm", &log_text);
    const std::string restore = "\x1b[?1049l";
    const std::size_t restored = written.rfind(restore);
    ASSERT_NE(restored, std::string::npos) << written;
    EXPECT_EQ(written.find("AL lib"), std::string::npos) << written;
    EXPECT_EQ(written.find("stray"), std::string::npos) << written;
    const std::size_t notice = written.find("soundIsOn(): Warning! no audio device\r\n");
    EXPECT_NE(notice, std::string::npos) << written;
    EXPECT_GT(notice, restored);
    const std::string messages = messagesOf(log_text);
    EXPECT_NE(messages.find("Output: AL lib: (WW) no device\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Output: a stray printf\n"), std::string::npos) << messages;
}

// Terminals that cannot move their cursor (or might not) are refused
// before a single escape is written; the Linux console, which has no
// alternate screen, mouse or key releases, gets what it has.
TEST(TerminalScreen, WritesOnlyWhatTheTerminalTakes) {
    const char* const REFUSED = "DisplayManager::startUp(): Error! The game cannot draw in this "
                                "terminal (%s): it draws in the xterm family of terminals and "
                                "those that speak as it does (screen, tmux, rxvt, kitty, ...) and "
                                "on the Linux console. Set TERM to the terminal's name, such as "
                                "xterm-256color.\n";
    const struct {
        const char* term;
        const char* described;
    } refused[] = {{nullptr, "TERM not set"},
                   {"", "TERM="},
                   {"dumb", "TERM=dumb"},
                   {"vt52", "TERM=vt52"},
                   {"xtermish", "TERM=xtermish"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.described);
        std::string log_text;
        EXPECT_EQ(drawnOnTerminal([] {}, c.term, &log_text), "exit 2, wrote ''");
        char line[512];
        std::snprintf(line, sizeof line, REFUSED, c.described);
        EXPECT_NE(messagesOf(log_text).find(line), std::string::npos) << log_text;
    }

    for (const char* term : {"xterm", "xterm-kitty", "tmux-256color", "screen.xterm-256color"}) {
        SCOPED_TRACE(term);
        EXPECT_EQ(drawnOnTerminal([] {}, term).rfind("\x1b[?1049h\x1b[?25l\x1b[?1003h", 0), 0u);
    }

    std::string log_text;
    const std::string console = drawnOnTerminal(
        [] { DisplayManager::getInstance().drawCh(Vector(0, 0), 'A', WHITE); }, "linux", &log_text);
    EXPECT_EQ(console.rfind("\x1b[?25l\x1b[0m", 0), 0u) << console;
    EXPECT_EQ(console.find("\x1b[?1049h"), std::string::npos);
    EXPECT_EQ(console.find("\x1b[?1003h"), std::string::npos);
    EXPECT_EQ(console.find("\x1b[>"), std::string::npos);
    const std::string cleared = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h";
    EXPECT_EQ(console.find(cleared), console.size() - cleared.size()) << console;
    EXPECT_NE(messagesOf(log_text).find(
                  "DisplayManager::startUp(): Note! In this terminal (TERM=linux) the game draws "
                  "on the normal screen, without the mouse and with keys released when their "
                  "repeats stop; the screen is cleared when the game ends.\n"),
              std::string::npos)
        << log_text;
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
