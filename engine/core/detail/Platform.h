#pragma once
/// \file
/// The few operating-system services the engine needs, in one place so the
/// rest of the engine never sees the platform.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <SFML/Window/Keyboard.hpp>

namespace zv::platform {

/// The answer of a timer-resolution request the system cannot grant.
constexpr int TIMER_NOT_SUPPORTED = 97;

/// Microseconds from a steady clock that never runs backwards.
int64_t nowMicroseconds();
/// Sleeps for at least the given number of milliseconds (may oversleep), or
/// until a stop is requested.
void sleepMilliseconds(int milliseconds);
/// Asks for a timer resolution of the given milliseconds; 0 when granted,
/// TIMER_NOT_SUPPORTED otherwise. Linux timers are fine-grained already.
int requestTimerResolution(int milliseconds);
/// Gives back a resolution asked for; answers as requestTimerResolution().
int releaseTimerResolution(int milliseconds);
/// Writes the working directory into buffer; false if it does not fit.
bool workingDirectory(char* buffer, std::size_t size);
/// Whether the path names something that exists but is no regular file (a
/// directory, a device, a pipe): decoders given one can read forever. A
/// missing path answers false: opening it fails cleanly.
bool isIrregularFile(const std::string& path);

/// What claimFile() found.
enum class Claim { CLAIMED, IN_USE, FAILED };
/// Opens a file for writing as this process's own: emptied, and held by an
/// advisory lock until it is closed, so that another process claiming it
/// finds it IN_USE and leaves it as it was. Anything but a regular file (a
/// device, a pipe) is opened as it is and never in use. FAILED when it
/// cannot be opened; file is set only when CLAIMED.
Claim claimFile(const std::string& path, std::FILE*& file);

/// From this call on, an interrupt (Ctrl-C), a quit (Ctrl-\), a termination
/// request, a hang-up (SIGHUP) or a broken pipe (SIGPIPE) only asks the
/// program to stop: stopRequested() then answers true, and the game loop ends
/// through the normal shut-down. A second interrupt, quit or termination
/// request ends the process at once, for a program that no longer reaches its
/// loop, after giving back the terminal if the terminal display had taken
/// it; hang-ups and broken pipes repeat by themselves and only ever ask. A
/// hang-up also marks the terminal lost (nothing more is written to it), and
/// one ignored at start (nohup) stays ignored, as does a broken pipe.
void catchStopSignals();
/// Whether a stop signal came since the last clearStopRequest(). Stays true:
/// every game loop run after the signal ends at once, too.
bool stopRequested();
void clearStopRequest();
/// Asks the program to stop as a stop signal would: for a Ctrl-C or Ctrl-\ that reaches
/// the program as a key instead of a signal.
void requestStop();
/// Keeps memory the process frees for reuse instead of giving it back to the
/// system at once. Graphics drivers that render in software allocate and free
/// a frame-sized buffer at every buffer swap; giving those pages back and
/// faulting them in again each frame costs more than drawing the frame.
void keepFreedMemoryForReuse();
/// Whether an X display can be opened. SFML aborts the process when it finds
/// none, so a window may only be asked for when this answers true. The
/// connection stays open until the next call, so the server cannot reset
/// between this check and the window's own connection.
bool displayAvailable();

/// Which keys were down at one moment, read from the display in a single
/// request. Asking SFML key by key costs one round trip to the X server per
/// key, several milliseconds a frame for the engine's 71 sampled keys.
struct KeyboardState {
    /// False when no display could be read.
    bool valid = false;
    /// One bit per X key code, as the X server reports them.
    unsigned char keys[32] = {};
};
/// Reads the keyboard through the connection of displayAvailable(); an
/// invalid state when there is none.
KeyboardState readKeyboard();
/// Whether the key was down in the state. Keys the state cannot answer for
/// (or an invalid state) are asked of SFML directly.
bool isKeyDown(const KeyboardState& state, sf::Keyboard::Key key);

} // namespace zv::platform
