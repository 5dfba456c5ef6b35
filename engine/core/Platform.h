#pragma once
// The few operating-system services the engine needs, in one place so the
// rest of the engine never sees the platform.

#include <cstddef>
#include <cstdint>

namespace zv::platform {

// The answer of a timer-resolution request the system cannot grant.
constexpr int TIMER_NOT_SUPPORTED = 97;

// Microseconds from a steady clock that never runs backwards.
int64_t nowMicroseconds();
// Sleeps for at least the given number of milliseconds (may oversleep).
void sleepMilliseconds(int milliseconds);
// Asks for a timer resolution of the given milliseconds; 0 when granted,
// TIMER_NOT_SUPPORTED otherwise. Linux timers are fine-grained already.
int requestTimerResolution(int milliseconds);
int releaseTimerResolution(int milliseconds);
// Writes the working directory into buffer; false if it does not fit.
bool workingDirectory(char* buffer, std::size_t size);
// Keeps memory the process frees for reuse instead of giving it back to the
// system at once. Graphics drivers that render in software allocate and free
// a frame-sized buffer at every buffer swap; giving those pages back and
// faulting them in again each frame costs more than drawing the frame.
void keepFreedMemoryForReuse();
// Whether an X display can be opened. SFML aborts the process when it finds
// none, so a window may only be asked for when this answers true. The
// connection stays open until the next call, so the server cannot reset
// between this check and the window's own connection.
bool displayAvailable();

} // namespace zv::platform
