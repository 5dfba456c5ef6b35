#pragma once
/// \class zv::TerminalCapture
/// What the program and its libraries write on standard output and error
/// while the terminal display owns the terminal (an audio library's warning,
/// a stray printf): the platform keeps it off the game's picture, and this
/// writes it to the log a line at a time as "Output: <line>". The screen
/// reads it once a frame, at most OUTPUT_BYTES_PER_FRAME; a line longer than
/// OUTPUT_LINE_BYTES is logged in pieces of that size.

#include <cstddef>
#include <string>

namespace zv {

class TerminalCapture {
  public:
    static constexpr std::size_t OUTPUT_BYTES_PER_FRAME = 64 * 1024;
    static constexpr std::size_t OUTPUT_LINE_BYTES = 4096;

    /// Logs the whole lines written since the last call.
    void logLines();
    /// Logs all there is, a line still unfinished too: before the terminal
    /// is given back, after which output reaches it again.
    void logAll();

  private:
    void logLine();

    std::string line;
};

} // namespace zv
