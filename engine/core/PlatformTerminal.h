#pragma once
/// \file
/// The terminal the program runs in, for the terminal display: raw input,
/// its size, resize notices, and putting it back as it was on every exit.
/// Only standard input and output are used, so it works the same over SSH.

#include <cstddef>

namespace zv::platform {

/// Whether standard input and standard output are both terminals.
bool isTerminal();
/// The terminal's size in cells; false when it cannot be read.
bool terminalSize(int& columns, int& rows);

/// Puts the terminal in raw mode (no echo, no line editing, reads that never
/// wait; Ctrl-C still interrupts, Ctrl-Z is a key) and writes setup, an escape sequence that
/// takes the terminal over. From then on restoreTerminal() writes restore and
/// sets the saved mode back, and so does every way the process can end: a
/// normal exit, abort() and the fatal signals. restore must stay valid until
/// then. False when standard input is no terminal.
bool takeTerminal(const char* setup, const char* restore);
/// Puts the terminal back as takeTerminal found it; only the first call after
/// takeTerminal() does anything. Safe in a signal handler.
void restoreTerminal();

/// From this call on, a change of the terminal's size is noted.
void catchResize();
/// Whether the terminal was resized since the last call.
bool takeResize();

/// Reads what the terminal has sent, without waiting: the bytes read, 0 when
/// nothing is waiting, -1 when reading failed.
long readTerminal(char* buffer, std::size_t size);
/// Writes all of data to the terminal; false when it cannot.
bool writeTerminal(const char* data, std::size_t size);

} // namespace zv::platform
