#pragma once
/// \file
/// The terminal the program runs in, for the terminal display: raw input,
/// its size, resize notices, keeping everything but the display's own writes
/// off its picture, and putting it back as it was on every exit. Only
/// standard input and output are used, so it works the same over SSH.

#include <cstddef>

namespace zv::platform {

/// Bytes of notes for the player kept while the terminal is taken (see
/// showToPlayer()); what does not fit is left out with a line saying so.
constexpr std::size_t NOTES_BYTES = 8192;

/// Whether standard input and standard output are both terminals.
bool isTerminal();
/// The terminal's size in cells; false when it cannot be read.
bool terminalSize(int& columns, int& rows);

/// Puts the terminal in raw mode (no echo, no line editing, reads that never
/// wait; Ctrl-C and Ctrl-\ still signal, Ctrl-Z is a key) and writes setup,
/// an escape sequence that takes the terminal over. While it is taken,
/// standard output (and standard error, when it is a terminal) no longer
/// reach the terminal: what the program and its libraries write there waits
/// for readCapturedOutput(), and only writeTerminal() draws. From then on
/// restoreTerminal() writes restore and sets the saved mode back, and so does
/// every way the process can end: a normal exit, abort() and the fatal
/// signals. restore must stay valid until then. False when standard input
/// is no terminal.
bool takeTerminal(const char* setup, const char* restore);
/// Whether takeTerminal() holds the terminal now.
bool terminalTaken();
/// Puts the terminal back as takeTerminal found it, standard output and
/// error included; then shows on standard error what was captured and never
/// read (the last words of a crash) and the notes of showToPlayer(). Only the
/// first call after takeTerminal() does anything. Safe in a signal handler.
void restoreTerminal();

/// The terminal hung up (SIGHUP: an SSH session dropped): nothing more is
/// written to it, the restore included, since no one is left to read it and
/// such a write might never end. Safe in a signal handler.
void loseTerminal();
/// Whether loseTerminal() was called.
bool terminalLost();

/// Writes text on standard error for the player to read: at once, or while
/// the terminal is taken, right after restoreTerminal() gives it back (at
/// most NOTES_BYTES of it).
void showToPlayer(const char* text, std::size_t size);

/// From this call on, a change of the terminal's size is noted.
void catchResize();
/// Whether the terminal was resized since the last call.
bool takeResize();

/// Reads what the terminal has sent, without waiting: the bytes read, 0 when
/// nothing is waiting, -1 when reading failed.
long readTerminal(char* buffer, std::size_t size);
/// Writes all of data to the terminal; false when it cannot.
bool writeTerminal(const char* data, std::size_t size);
/// Reads what was written on standard output and error since the terminal
/// was taken, without waiting: the bytes read, 0 when nothing is waiting or
/// the terminal is not taken.
long readCapturedOutput(char* buffer, std::size_t size);

} // namespace zv::platform
