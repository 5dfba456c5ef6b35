// The terminal is given back on every way out of the process: a child takes
// a pseudo-terminal as its standard input and output, then ends in one of
// those ways; the parent reads what it wrote and the terminal's mode after.
// While it is taken, nothing but the display's own writes reaches it.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/detail/Platform.h"
#include "engine/core/detail/PlatformTerminal.h"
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
    {"second quit (Ctrl-\\)",
     [] {
         platform::catchStopSignals();
         std::raise(SIGQUIT);
         std::raise(SIGQUIT);
         _exit(3);
     },
     SIGQUIT},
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

// Writes to standard output and error by every means a library has.
void writeStrayOutput() {
    const char raw[] = "raw to stderr\n";
    if (write(STDERR_FILENO, raw, sizeof raw - 1) < 0) _exit(5);
    std::fprintf(stdout, "printf to stdout\n");
    std::fflush(stdout);
    std::thread([] { std::fprintf(stderr, "from a library's thread\n"); }).join();
}

// What the child read back of its captured output, made its exit code: 0
// when all of it arrived, and in order.
int capturedIsStray() {
    std::string captured;
    char buffer[256];
    for (long got; (got = platform::readCapturedOutput(buffer, sizeof buffer)) > 0;)
        captured.append(buffer, static_cast<std::size_t>(got));
    return captured == "raw to stderr\nprintf to stdout\nfrom a library's thread\n" ? 0 : 6;
}

TEST(PlatformTerminal, OutputWhileTakenIsCapturedNotShown) {
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        if (!platform::takeTerminal(SETUP, RESTORE)) _exit(2);
        writeStrayOutput();
        platform::writeTerminal("<frame>", 7);
        const int verdict = capturedIsStray();
        platform::restoreTerminal();
        std::fprintf(stderr, "after");
        _exit(verdict);
    });
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.written, std::string(SETUP) + "<frame>" + RESTORE + "after");
}

// A crash's last words, and the notes for the player, are shown on the
// normal screen: after the restore, however the program ends.
TEST(PlatformTerminal, NotesAndUnreadOutputFollowTheRestore) {
    const struct {
        const char* name;
        void (*end)();
    } endings[] = {
        {"restored by the program", [] { platform::restoreTerminal(); }},
        {"normal exit", [] { std::exit(0); }},
        {"abort", [] { std::abort(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        static void (*end)() = nullptr;
        end = ending.end;
        const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
            if (!platform::takeTerminal(SETUP, RESTORE)) _exit(2);
            platform::showToPlayer("note one\n", 9);
            const char last_words[] = "last words\n";
            if (write(STDERR_FILENO, last_words, sizeof last_words - 1) < 0) _exit(5);
            platform::showToPlayer("note two\n", 9);
            end();
        });
        // The terminal turns the line feeds it shows into "\r\n".
        EXPECT_EQ(run.written,
                  std::string(SETUP) + RESTORE + "last words\r\nnote one\r\nnote two\r\n");
    }
}

TEST(PlatformTerminal, NotesPastTheirRoomAreLeftOutWithALine) {
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        if (!platform::takeTerminal("", "")) _exit(2);
        const std::string line(99, 'n');
        for (std::size_t kept = 0; kept <= platform::NOTES_BYTES; kept += 100)
            platform::showToPlayer((line + "\n").c_str(), 100);
        platform::restoreTerminal();
    });
    const std::string cut = "(further lines only in the log)\r\n";
    ASSERT_GT(run.written.size(), cut.size());
    EXPECT_EQ(run.written.substr(run.written.size() - cut.size()), cut);
    EXPECT_LE(run.written.size(), platform::NOTES_BYTES * 101 / 100 + cut.size());
}

// Every stop signal asks the loop to stop, once; a second interrupt, quit
// or termination request ends the program, a second hang-up or broken pipe
// does not (a shell passes its hang-up on; every write breaks the pipe again).
TEST(PlatformTerminal, EveryStopSignalAsksToStopAndOnlyAWishEndsAtOnce) {
    const struct {
        int signal;
        bool second_ends;
    } cases[] = {
        {SIGINT, true}, {SIGQUIT, true}, {SIGTERM, true}, {SIGHUP, false}, {SIGPIPE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        static int signal = 0;
        signal = c.signal;
        const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
            platform::clearStopRequest();
            platform::catchStopSignals();
            if (!platform::takeTerminal(SETUP, RESTORE)) _exit(2);
            std::raise(signal);
            if (!platform::stopRequested()) _exit(3);
            std::raise(signal);
            platform::restoreTerminal();
            _exit(0);
        });
        if (c.second_ends) {
            ASSERT_TRUE(WIFSIGNALED(run.status));
            EXPECT_EQ(WTERMSIG(run.status), c.signal);
        } else {
            ASSERT_TRUE(WIFEXITED(run.status));
            EXPECT_EQ(WEXITSTATUS(run.status), 0);
        }
    }
}

// After a hang-up no one reads the terminal: nothing more is written to it,
// the restore neither.
TEST(PlatformTerminal, AHangUpLeavesTheTerminalUnwritten) {
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        platform::catchStopSignals();
        if (!platform::takeTerminal(SETUP, RESTORE)) _exit(2);
        std::raise(SIGHUP);
        const bool written = platform::writeTerminal("<frame>", 7);
        platform::showToPlayer("note\n", 5);
        platform::restoreTerminal();
        _exit(platform::terminalLost() && !written ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.written, SETUP);
}

// Started with hang-ups ignored (nohup), the program keeps ignoring them.
TEST(PlatformTerminal, AHangUpIgnoredAtStartStaysIgnored) {
    const test::PseudoTerminalRun run = test::runOnPseudoTerminal([] {
        platform::clearStopRequest();
        std::signal(SIGHUP, SIG_IGN);
        platform::catchStopSignals();
        std::raise(SIGHUP);
        _exit(platform::stopRequested() ? 3 : 0);
    });
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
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
