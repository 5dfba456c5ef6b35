// Arbitrary bytes as the configuration file and as configuration text: never
// a crash, and the settings that are divided or slept on stay sane.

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

std::string config_path;

void removeConfigFile() {
    std::remove(config_path.c_str());
}

void checkSane(const zv::Config& config) {
    const bool sane = config.getWindowHorizontalPixels() > 0 &&
                      config.getWindowVerticalPixels() > 0 &&
                      config.getWindowHorizontalChars() > 0 &&
                      config.getWindowVerticalChars() > 0 && config.getFrameTime() >= 0 &&
                      std::isfinite(config.getFontScale()) && config.getFontScale() > 0;
    if (!sane) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Warnings and the printed settings go to the log, not the terminal.
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager& log = zv::LogManager::getInstance();
    log.setLogLevel(1);
    log.startUp();

    char path[] = "/tmp/zv-fuzz-config-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    config_path = path;
    setenv("ZORVANE_CONFIG", path, 1);
    std::atexit(removeConfigFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(config_path, std::ios::binary | std::ios::trunc) << input;
    zv::Config& config = zv::Config::getInstance();

    config.reset();
    if (config.readConfig().find('\n') != std::string::npos) std::abort();
    config.loadConfig();
    checkSane(config);

    config.reset();
    config.loadConfig(input);
    checkSane(config);
    config.printConfig();
    return 0;
}
