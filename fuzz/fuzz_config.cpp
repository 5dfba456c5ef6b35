// Arbitrary bytes as the configuration file and as configuration text: never
// a crash, and every number stays within its range.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/LogManager.h"
#include "engine/text/Config.h"

namespace {

// Set once by LLVMFuzzerInitialize; each input then rewrites the file at this path, and
// removeConfigFile deletes it at exit.
std::string config_path;

void removeConfigFile() {
    std::remove(config_path.c_str());
}

bool within(int value, int min, int max) {
    return value >= min && value <= max;
}

void checkSane(const zv::Config& config) {
    const int horizontal_pixels = config.getWindowHorizontalPixels();
    const int vertical_pixels = config.getWindowVerticalPixels();
    const int horizontal_chars = config.getWindowHorizontalChars();
    const int vertical_chars = config.getWindowVerticalChars();
    const float scale = config.getFontScale();
    // At least one character each way keeps the divisions below from dividing by zero, and no more
    // characters than pixels keeps a cell at least one pixel wide and high.
    const bool sane = within(horizontal_pixels, 1, zv::MAX_WINDOW_PIXELS) &&
                      within(vertical_pixels, 1, zv::MAX_WINDOW_PIXELS) &&
                      within(horizontal_chars, 1, horizontal_pixels) &&
                      within(vertical_chars, 1, vertical_pixels) &&
                      within(config.getFrameTime(), 0, zv::MAX_FRAME_TIME) &&
                      within(config.getMaxMessageSize(), zv::MIN_MESSAGE_SIZE,
                             zv::MAX_MESSAGE_SIZE) &&
                      std::isfinite(scale) && scale > 0 && scale <= zv::MAX_FONT_SCALE;
    if (!sane) std::abort();
    if (!within(config.getMaxPathSearches(), 1, zv::MAX_PATH_SEARCHES)) std::abort();
    // The glyph size the display computes from these, truncated as it does.
    const float cell = std::min(static_cast<float>(horizontal_pixels) / horizontal_chars,
                                static_cast<float>(vertical_pixels) / vertical_chars);
    // For example, 1024 x 768 pixels with 80 x 24 characters give cells of 12.8 x 32; the smaller,
    // 12.8, at scale 1.5 makes 19.2, cut to 19.
    if (static_cast<int>(scale * cell) > zv::MAX_CHARACTER_SIZE) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Warnings and the printed settings go to the log, not the terminal.
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager& log = zv::LogManager::getInstance();
    log.setLogLevel(1);
    log.startUp();

    // A writable array, because mkstemp puts the name it chose in place of the X's.
    char path[] = "/tmp/zv-fuzz-config-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    config_path = path;
    setenv("ZORVANE_CONFIG", path, 1);
    // Registered after config_path was constructed, so the handler runs before that string is
    // destroyed.
    std::atexit(removeConfigFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before readConfig runs.
    std::ofstream(config_path, std::ios::binary | std::ios::trunc) << input;
    zv::Config& config = zv::Config::getInstance();

    config.reset();
    if (config.readConfig().find('\n') != std::string::npos) std::abort();
    config.loadConfig();
    checkSane(config);

    // The same Config object serves both passes and every input: without this, settings from the
    // file could hide what the text alone leads to.
    config.reset();
    config.loadConfig(input);
    checkSane(config);
    config.printConfig();
    return 0;
}
