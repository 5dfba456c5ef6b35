#include "engine/display/detail/TerminalCapture.h"

#include <cstdio>

#include "engine/core/LogManager.h"
#include "engine/core/detail/PlatformTerminal.h"

namespace zv {

void TerminalCapture::logLines() {
    char buffer[4096];
    for (std::size_t read = 0; read < OUTPUT_BYTES_PER_FRAME;) {
        const long got = platform::readCapturedOutput(buffer, sizeof buffer);
        if (got <= 0) return;
        read += static_cast<std::size_t>(got);
        for (long i = 0; i < got; i++) {
            if (buffer[i] == '\n') {
                logLine();
                continue;
            }
            line += buffer[i];
            if (line.size() == OUTPUT_LINE_BYTES) logLine();
        }
    }
}

void TerminalCapture::logAll() {
    // What the program still holds in its own buffer is output, too.
    std::fflush(stdout);
    logLines();
    logLine();
}

void TerminalCapture::logLine() {
    // Lines that end in "\r\n" need no trace of the "\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) LogManager::getInstance().writeLog("Output: %s", line.c_str());
    line.clear();
}

} // namespace zv
