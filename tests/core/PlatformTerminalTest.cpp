// The terminal is given back on every way out of the process: a child takes
// a pseudo-terminal as its standard input and output, then ends in one of
// those ways; the parent reads what it wrote and the terminal's mode after.

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/core/PlatformTerminal.h"
#include "support/PseudoTerminal.h"

namespace zv {
namespace {

const char* const SETUP = "<setup>";
const char* const RESTORE = "<restore>";

struct Ending {
    const char* name;
    void (*end)();
    int signal; // the signal the child dies of, or 0 for exit code 0
};

const Ending ENDINGS[] = {
    {"normal exit", [] { std::exit(0); }, 0},
    {"restored by the program",
     [] {
         platform::restoreTerminal();
         _exit(0);
     },
     0},
    {"abort", [] { std::abort(); }, SIGABRT},
    {"fatal signal", [] { std::raise(SIGSEGV); }, SIGSEGV},
    {"second interrupt",
     [] {
         platform::catchStopSignals();
         std::raise(SIGINT); // asks to stop
         std::raise(SIGINT); // ends at once
         _exit(3);
     },
     SIGINT},
};

// The ending the child runs: the child's body takes no arguments.
const Ending* current_ending = nullptr;

TEST(PlatformTerminal, EveryEndingGivesTheTerminalBack) {
    for (const Ending& ending : ENDINGS) {
        SCOPED_TRACE(ending.name);
        current_ending = &ending;
        const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
            if (!platform::isTerminal() || !platform::takeTerminal(SETUP, RESTORE)) _exit(2);
            current_ending->end();
            _exit(4);
        });
        if (current_ending->signal) {
            ASSERT_TRUE(WIFSIGNALED(run.status));
            EXPECT_EQ(WTERMSIG(run.status), ending.signal);
        } else {
            ASSERT_TRUE(WIFEXITED(run.status));
            EXPECT_EQ(WEXITSTATUS(run.status), 0);
        }
        // Exactly once, after the setup.
        EXPECT_EQ(run.written, std::string(SETUP) + RESTORE);
    }
}

TEST(PlatformTerminal, RawModeIsUndoneByTheRestore) {
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        termios before{};
        tcgetattr(STDIN_FILENO, &before);
        platform::takeTerminal("", "");
        termios raw{};
        tcgetattr(STDIN_FILENO, &raw);
        platform::restoreTerminal();
        termios after{};
        tcgetattr(STDIN_FILENO, &after);
        const bool was_raw = !(raw.c_lflag & (ECHO | ICANON)) && (raw.c_lflag & ISIG);
        const bool back = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag;
        _exit(was_raw && back ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
}

TEST(PlatformTerminal, NoTerminalIsRefused) {
    // Under the test runner standard input may be anything; a pipe never is
    // a terminal.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int saved = dup(STDIN_FILENO);
    dup2(fds[0], STDIN_FILENO);
    EXPECT_FALSE(platform::isTerminal());
    EXPECT_FALSE(platform::takeTerminal("", ""));
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
} // namespace zv
