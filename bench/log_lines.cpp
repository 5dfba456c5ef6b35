// What writing every log line straight through to its file costs, against
// the same lines written into a C stdio buffer that reaches the file only
// when full. Both run side by side, alternating rounds; the medians are
// reported per line and for a busy frame of FRAME_LINES lines.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"

namespace {

constexpr int ROUNDS = 21;
constexpr int LINES = 20000;
// More than the game writes in any frame at the built-in log level (none).
constexpr int FRAME_LINES = 20;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds per line through the engine's log.
double logRound() {
    zv::LogManager& log = zv::LogManager::getInstance();
    const int64_t start = zv::platform::nowMicroseconds();
    for (int i = 0; i < LINES; i++)
        log.writeLog("RM::loadSprite(): Sprite '%s' NOT loaded.", "sprites/hero-spr.txt");
    return (zv::platform::nowMicroseconds() - start) * 1000.0 / LINES;
}

// Nanoseconds per line of the same text into a fully buffered stream.
double bufferedRound(std::FILE* file) {
    const int64_t start = zv::platform::nowMicroseconds();
    for (int i = 0; i < LINES; i++)
        std::fprintf(file, "%s %4d RM::loadSprite(): Sprite '%s' NOT loaded.\n",
                     zv::getTimeString(), zv::GameManager::getInstance().getStepCount(),
                     "sprites/hero-spr.txt");
    return (zv::platform::nowMicroseconds() - start) * 1000.0 / LINES;
}

} // namespace

int main() {
    char log_path[] = "/tmp/zv-bench-log-XXXXXX";
    char buffered_path[] = "/tmp/zv-bench-buffered-XXXXXX";
    close(mkstemp(log_path));
    close(mkstemp(buffered_path));
    setenv("ZORVANE_LOG", log_path, 1);
    zv::LogManager& log = zv::LogManager::getInstance();
    if (log.startUp() != 0) return 1;
    std::FILE* buffered = std::fopen(buffered_path, "w");
    if (!buffered) return 1;

    std::vector<double> through, reference;
    for (int round = 0; round < ROUNDS; round++) {
        through.push_back(logRound());
        reference.push_back(bufferedRound(buffered));
    }
    log.shutDown();
    std::fclose(buffered);
    std::remove(log_path);
    std::remove(buffered_path);

    const double line = median(through);
    const double buffered_line = median(reference);
    std::printf("log line, written through: %.0f ns (median of %d rounds of %d lines)\n", line,
                ROUNDS, LINES);
    std::printf("same line, stdio buffer:   %.0f ns\n", buffered_line);
    std::printf("ratio: %.2f\n", line / buffered_line);
    std::printf("a frame of %d lines: %.1f us more, %.3f%% of a 33 ms frame\n", FRAME_LINES,
                (line - buffered_line) * FRAME_LINES / 1000.0,
                (line - buffered_line) * FRAME_LINES / 33e6 * 100.0);
    return 0;
}
