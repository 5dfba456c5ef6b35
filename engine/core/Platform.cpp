#include "engine/core/Platform.h"

#include <cerrno>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

namespace zv::platform {

int64_t nowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    timespec remaining{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // A signal cuts the sleep short; carry on with what is left of it.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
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

namespace zv::platform {

bool displayAvailable() {
    // An X server resets when its last client leaves and refuses connections
    // while it does, so a window opened right after a check on an otherwise
    // idle server could fail (and SFML then aborts). Keep the connection that
    // answered until the next check; open the new one before closing it.
    static Display* held = nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (held) XCloseDisplay(held);
    held = display;
    return display != nullptr;
}

} // namespace zv::platform
