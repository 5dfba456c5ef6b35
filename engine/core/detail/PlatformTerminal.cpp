#include "engine/core/detail/PlatformTerminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zv::platform {

namespace {

// Everything the restore needs, kept where a signal handler can reach it.
termios saved_mode{};
const char* restore_text = nullptr;
volatile std::sig_atomic_t taken = 0;
volatile std::sig_atomic_t lost = 0;
volatile std::sig_atomic_t resized = 0;

// While taken: the display's own way to the terminal (standard output as it
// was), standard error as it was (or -1 when it is left alone), and the read
// end of the pipe that standard output and error write into instead.
int terminal_out = STDOUT_FILENO;
int saved_error = -1;
int captured = -1;

// Room for what libraries write between two frames, so none of it is lost:
// writes into a full pipe fail rather than wait, or the game's own thread
// could wait on itself.
constexpr int CAPTURE_PIPE_BYTES = 1 << 20;

// The player's notes, written on standard error after the restore.
char notes[NOTES_BYTES];
volatile std::sig_atomic_t notes_size = 0;
volatile std::sig_atomic_t notes_cut = 0;
constexpr char NOTES_CUT[] = "(further lines only in the log)\n";

// Signals that end the process with no chance of a clean shut-down.
constexpr int FATAL_SIGNALS[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Async-signal-safe: only write(2), with EINTR and short writes handled.
// Writing to the terminal ends when it hangs up, even in the middle.
bool writeAll(int fd, const char* data, std::size_t size, bool to_terminal = false) {
    while (size > 0) {
        if (to_terminal && lost) return false;
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 100);
            continue;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Points standard output, and standard error when it is a terminal, into a
// pipe: a library's warning or a stray printf must not land on the game's
// picture. False, with nothing changed, when it cannot.
bool captureOutput() {
    // What is still buffered was written for the normal screen.
    std::fflush(stdout);
    std::fflush(stderr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    fcntl(ends[1], F_SETPIPE_SZ, CAPTURE_PIPE_BYTES);
    const int out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int error = isatty(STDERR_FILENO) ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    if (out == -1 || dup2(ends[1], STDOUT_FILENO) == -1 ||
        (error != -1 && dup2(ends[1], STDERR_FILENO) == -1)) {
        if (out != -1) {
            dup2(out, STDOUT_FILENO);
            close(out);
        }
        if (error != -1) close(error);
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    close(ends[1]);
    terminal_out = out;
    saved_error = error;
    captured = ends[0];
    return true;
}

// Standard output and error point where they did before captureOutput();
// what was captured and never read goes on to standard error, where the
// player sees it.
void releaseOutput() {
    if (captured == -1) return;
    dup2(terminal_out, STDOUT_FILENO);
    close(terminal_out);
    terminal_out = STDOUT_FILENO;
    if (saved_error != -1) {
        dup2(saved_error, STDERR_FILENO);
        close(saved_error);
        saved_error = -1;
    }
    // At most what the pipe held: a library still writing cannot keep this going.
    char buffer[4096];
    ssize_t got = 0;
    for (int shown = 0; shown < CAPTURE_PIPE_BYTES && !lost; shown += static_cast<int>(got)) {
        got = read(captured, buffer, sizeof buffer);
        if (got <= 0) break;
        writeAll(STDERR_FILENO, buffer, static_cast<std::size_t>(got), true);
    }
    close(captured);
    captured = -1;
}

void showNotes() {
    if (!lost) {
        writeAll(STDERR_FILENO, notes, static_cast<std::size_t>(notes_size), true);
        if (notes_cut) writeAll(STDERR_FILENO, NOTES_CUT, sizeof NOTES_CUT - 1, true);
    }
    notes_size = 0;
    notes_cut = 0;
}

// The terminal goes back first; then the signal does what it would have.
void onFatalSignal(int signal) {
    restoreTerminal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onResize(int /*signal*/) {
    resized = 1;
}

void restoreAtExit() {
    restoreTerminal();
}

void catchFatalSignals() {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : FATAL_SIGNALS)
        sigaction(signal, &action, nullptr);
}

} // namespace

bool isTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

bool terminalSize(int& columns, int& rows) {
    winsize size{};
    if (ioctl(terminal_out, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool takeTerminal(const char* setup, const char* restore) {
    if (taken) restoreTerminal();
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return false;
    termios raw = saved_mode;
    // Raw but for ISIG: Ctrl-C and Ctrl-\ still reach the engine's clean stop.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // Ctrl-Z would stop the game with the terminal still taken: it is a key.
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return false;

    restore_text = restore;
    lost = 0;
    // Without the pipe, stray output still reaches the terminal: the game
    // plays on with a picture less clean.
    captureOutput();
    taken = 1;
    static bool hooks_installed = false;
    if (!hooks_installed) {
        std::atexit(restoreAtExit);
        hooks_installed = true;
    }
    catchFatalSignals();
    writeAll(terminal_out, setup, std::strlen(setup), true);
    return true;
}

bool terminalTaken() {
    return taken != 0;
}

void restoreTerminal() {
    if (!taken) return;
    taken = 0;
    if (!lost) {
        if (restore_text) writeAll(terminal_out, restore_text, std::strlen(restore_text), true);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
    }
    releaseOutput();
    showNotes();
}

void loseTerminal() {
    lost = 1;
}

bool terminalLost() {
    return lost != 0;
}

void showToPlayer(const char* text, std::size_t size) {
    if (!taken) {
        writeAll(STDERR_FILENO, text, size);
        return;
    }
    const auto kept = static_cast<std::size_t>(notes_size);
    if (kept + size > sizeof notes) {
        notes_cut = 1;
        return;
    }
    std::memcpy(notes + kept, text, size);
    // Counted once copied: a crash in between shows the notes before it.
    notes_size = static_cast<std::sig_atomic_t>(kept + size);
}

void catchResize() {
    struct sigaction action {};
    action.sa_handler = onResize;
    sigemptyset(&action.sa_mask);
    // Reads and writes cut short by a resize carry on by themselves.
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
}

bool takeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

long readTerminal(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, size);
        // In raw mode a read that finds nothing answers 0 at once.
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

bool writeTerminal(const char* data, std::size_t size) {
    return writeAll(terminal_out, data, size, true);
}

long readCapturedOutput(char* buffer, std::size_t size) {
    if (captured == -1) return 0;
    for (;;) {
        const ssize_t got = read(captured, buffer, size);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return 0;
    }
}

} // namespace zv::platform
