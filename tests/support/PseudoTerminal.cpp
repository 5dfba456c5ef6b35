/*
 * Forks a child onto a new pseudo-terminal, drains the master end until the child's side closes,
 * then reaps the child for its status.
 */
#include "support/PseudoTerminal.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

PseudoTerminalRun runOnPseudoTerminal(void (*body)()) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    int master = -1;
    PseudoTerminalRun run;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return run;
    if (child == 0) {
        body();
        // _exit() skips stdio flushing, so body must flush what it prints through stdio.
        _exit(0);
    }
    // Reading ends when the child's side closes, at its exit.
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
        run.written.append(buffer, static_cast<std::size_t>(got));
    close(master);
    waitpid(child, &run.status, 0);
    return run;
}

} // namespace zv::test
