// The terminal is given back on every way out of the process: a child takes
// a pseudo-terminal as its standard input and output, then ends in one of
// those ways; the parent reads what it wrote and the terminal's mode after.

#include <csignal>
#include <cstdlib>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/core/PlatformTerminal.h"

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

TEST(PlatformTerminal, EveryEndingGivesTheTerminalBack) {
    for (const Ending& ending : ENDINGS) {
        SCOPED_TRACE(ending.name);
        int master = -1;
        const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!platform::isTerminal() || !platform::takeTerminal(SETUP, RESTORE)) _exit(2);
            ending.end();
            _exit(4);
        }
        std::string written;
        char buffer[256];
        for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
            written.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (ending.signal) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), ending.signal);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // Exactly once, after the setup.
        EXPECT_EQ(written, std::string(SETUP) + RESTORE);
        close(master);
    }
}

TEST(PlatformTerminal, RawModeIsUndoneByTheRestore) {
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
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
    }
    char buffer[64];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(master);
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
