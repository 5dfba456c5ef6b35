#include "engine/core/detail/Platform.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/detail/PlatformTerminal.h"

namespace zv::platform {

namespace {

volatile std::sig_atomic_t stop_requested = 0;

// Signals that ask the program to stop. An interrupt, a quit or a
// termination request is someone's wish: a second one ends the program at
// once, for a player who means it. A hang-up or a broken pipe is the
// system's and comes again by itself (a shell passes its own hang-up on to
// the game; every later write to the pipe breaks again): it only ever asks,
// and stays ignored when the program was started ignoring it (nohup).
struct StopSignal {
    int signal;
    bool someones_wish;
};
constexpr StopSignal STOP_SIGNALS[] = {
    {SIGINT, true}, {SIGQUIT, true}, {SIGTERM, true}, {SIGHUP, false}, {SIGPIPE, false},
};

bool secondEnds(int signal) {
    for (const StopSignal& stop : STOP_SIGNALS)
        if (stop.signal == signal) return stop.someones_wish;
    return false;
}

// The first signal asks; a second one that may end the process does so as
// the signal would, with the terminal given back first if the game had
// taken it. A hang-up leaves no terminal to give back.
void onStopSignal(int signal) {
    if (signal == SIGHUP) loseTerminal();
    if (!stop_requested) {
        stop_requested = 1;
        return;
    }
    if (!secondEnds(signal)) return;
    restoreTerminal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int64_t nowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    timespec remaining{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // A signal cuts the sleep short; carry on with what is left of it,
    // unless it asked the program to stop.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR && !stop_requested) {
    }
}

// Linux timers already resolve well below a millisecond: every request is granted.
int requestTimerResolution(int /*milliseconds*/) {
    return 0;
}

int releaseTimerResolution(int /*milliseconds*/) {
    return 0;
}

bool workingDirectory(char* buffer, std::size_t size) {
    return getcwd(buffer, size) != nullptr;
}

bool isIrregularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

Claim claimFile(const std::string& path, std::FILE*& file) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd == -1) return Claim::FAILED;
    struct stat status {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // Emptied only once it is ours: a running game's log stays whole. A
    // file system without locks still gets its log.
    if (regular && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return Claim::IN_USE;
    }
    if (regular && ftruncate(fd, 0) != 0) {
        close(fd);
        return Claim::FAILED;
    }
    file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        return Claim::FAILED;
    }
    return Claim::CLAIMED;
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const StopSignal& stop : STOP_SIGNALS) {
        struct sigaction before {};
        sigaction(stop.signal, nullptr, &before);
        if (!stop.someones_wish && before.sa_handler == SIG_IGN) continue;
        sigaction(stop.signal, &action, nullptr);
    }
}

bool stopRequested() {
    return stop_requested != 0;
}

void clearStopRequest() {
    stop_requested = 0;
}

void requestStop() {
    stop_requested = 1;
}

void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
    // Trim the heap only when this much lies free at its top.
    constexpr int TRIM_THRESHOLD = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
#endif
}

} // namespace zv::platform

// Xlib's macros (None, Bool, Status, ...) clash with ordinary names: keep
// them out of everything above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace zv::platform {

namespace {

// The connection of the last successful display check, kept open.
Display* held = nullptr;

// The X key symbol SFML reads for each key it can be asked about, or
// NoSymbol for keys answered by SFML itself.
KeySym keySymbol(sf::Keyboard::Key key) {
    if (key >= sf::Keyboard::A && key <= sf::Keyboard::Z) return XK_a + (key - sf::Keyboard::A);
    if (key >= sf::Keyboard::Num0 && key <= sf::Keyboard::Num9)
        return XK_0 + (key - sf::Keyboard::Num0);
    if (key >= sf::Keyboard::F1 && key <= sf::Keyboard::F15)
        return XK_F1 + (key - sf::Keyboard::F1);
    switch (key) {
    case sf::Keyboard::Escape:
        return XK_Escape;
    case sf::Keyboard::LControl:
        return XK_Control_L;
    case sf::Keyboard::LShift:
        return XK_Shift_L;
    case sf::Keyboard::RControl:
        return XK_Control_R;
    case sf::Keyboard::RShift:
        return XK_Shift_R;
    case sf::Keyboard::Semicolon:
        return XK_semicolon;
    case sf::Keyboard::Comma:
        return XK_comma;
    case sf::Keyboard::Period:
        return XK_period;
    case sf::Keyboard::Quote:
        return XK_apostrophe;
    case sf::Keyboard::Slash:
        return XK_slash;
    case sf::Keyboard::Backslash:
        return XK_backslash;
    case sf::Keyboard::Tilde:
        return XK_grave;
    case sf::Keyboard::Equal:
        return XK_equal;
    case sf::Keyboard::Space:
        return XK_space;
    case sf::Keyboard::Enter:
        return XK_Return;
    case sf::Keyboard::Backspace:
        return XK_BackSpace;
    case sf::Keyboard::Tab:
        return XK_Tab;
    case sf::Keyboard::Add:
        return XK_KP_Add;
    case sf::Keyboard::Subtract:
        return XK_KP_Subtract;
    case sf::Keyboard::Multiply:
        return XK_KP_Multiply;
    case sf::Keyboard::Left:
        return XK_Left;
    case sf::Keyboard::Right:
        return XK_Right;
    case sf::Keyboard::Up:
        return XK_Up;
    case sf::Keyboard::Down:
        return XK_Down;
    case sf::Keyboard::Pause:
        return XK_Pause;
    default:
        return NoSymbol;
    }
}

} // namespace

bool displayAvailable() {
    // An X server resets when its last client leaves and refuses connections
    // while it does, so a window opened right after a check on an otherwise
    // idle server could fail (and SFML then aborts). Keep the connection that
    // answered until the next check; open the new one before closing it.
    Display* display = XOpenDisplay(nullptr);
    if (held) XCloseDisplay(held);
    held = display;
    return display != nullptr;
}

KeyboardState readKeyboard() {
    KeyboardState state;
    if (!held) return state;
    char keys[32];
    XQueryKeymap(held, keys);
    for (int i = 0; i < 32; i++)
        state.keys[i] = static_cast<unsigned char>(keys[i]);
    state.valid = true;
    return state;
}

bool isKeyDown(const KeyboardState& state, sf::Keyboard::Key key) {
    const KeySym symbol = keySymbol(key);
    if (!state.valid || symbol == NoSymbol) return sf::Keyboard::isKeyPressed(key);
    // Translated on our side from the keyboard mapping Xlib keeps: no request.
    const KeyCode code = XKeysymToKeycode(held, symbol);
    if (code == 0) return false;
    return (state.keys[code / 8] & (1 << (code % 8))) != 0;
}

} // namespace zv::platform
