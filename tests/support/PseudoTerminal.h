#pragma once
// Runs a piece of a test in a child process whose standard input and output
// are a fresh 80 x 24 pseudo-terminal, and collects everything it wrote
// there: for what only a real terminal shows.

#include <string>

namespace zv::test {

struct PseudoTerminalRun {
    std::string written; // every byte the child wrote to the terminal
    int status = -1;     // as waitpid() gives it; -1 when no child ran
};

// The child runs body, then exits with code 0 unless body ended it first.
PseudoTerminalRun runOnPseudoTerminal(void (*body)());

} // namespace zv::test
