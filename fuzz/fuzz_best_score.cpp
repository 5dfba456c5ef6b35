// Arbitrary bytes as Starfall's best-score file: never a crash, a score in
// int's range or nothing, and the score read back is the one the text holds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/LogManager.h"
#include "game/bestScore.h"

namespace {

std::string score_path;

void removeScoreFile() {
    std::remove(score_path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The warning about a damaged file goes to the log, not the terminal.
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();

    char path[] = "/tmp/zv-fuzz-best-score-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    score_path = path;
    std::atexit(removeScoreFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int score = readScore(text);
    if (score < -1) std::abort();
    // A score taken is written back as the same digits.
    if (score >= 0 && readScore(std::to_string(score) + "\n") != score) std::abort();

    std::ofstream(score_path, std::ios::binary | std::ios::trunc) << text;
    const int loaded = loadBestScore(score_path);
    if (loaded != 0 && loaded != score) std::abort();
    return 0;
}
