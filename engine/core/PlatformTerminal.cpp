#include "engine/core/PlatformTerminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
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
volatile std::sig_atomic_t resized = 0;

// Signals that end the process with no chance of a clean shut-down.
constexpr int FATAL_SIGNALS[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Async-signal-safe: only write(2), with EINTR and short writes handled.
bool writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(STDOUT_FILENO, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
            continue;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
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
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool takeTerminal(const char* setup, const char* restore) {
    if (taken) restoreTerminal();
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return false;
    termios raw = saved_mode;
    // Raw but for ISIG: Ctrl-C still reaches the engine's clean stop.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // Ctrl-Z would stop the game with the terminal still taken: it is a key.
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return false;

    restore_text = restore;
    taken = 1;
    static bool hooks_installed = false;
    if (!hooks_installed) {
        std::atexit(restoreAtExit);
        hooks_installed = true;
    }
    catchFatalSignals();
    writeAll(setup, std::strlen(setup));
    return true;
}

void restoreTerminal() {
    if (!taken) return;
    taken = 0;
    if (restore_text) writeAll(restore_text, std::strlen(restore_text));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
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
    return writeAll(data, size);
}

} // namespace zv::platform
