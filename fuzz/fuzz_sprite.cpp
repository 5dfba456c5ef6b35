// Arbitrary bytes as a sprite file: through loadSprite (format detection and
// the manager's bookkeeping) and straight into both readers. Never a crash,
// every sprite that loads is one the engine can draw (UTF-8 rows of exactly
// the frame's width in cells, short ones completed with blanks), and a
// sprite fails exactly when its report names a problem.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/LogManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/detail/SpriteFile.h"
#include "engine/text/cellWidth.h"
#include "engine/text/utf8.h"

namespace {

std::string sprite_path;

void removeSpriteFile() {
    std::remove(sprite_path.c_str());
}

void checkDrawable(const zv::Sprite& sprite) {
    const int width = sprite.getWidth();
    const int height = sprite.getHeight();
    const int frames = sprite.getFrameCount();
    const bool sane = width >= 1 && height >= 1 && width <= zv::MAX_FRAME_CELLS / height &&
                      frames >= 1 && frames <= zv::MAX_SPRITE_FRAMES;
    if (!sane) std::abort();
    for (int i = 0; i < frames; i++) {
        const zv::Frame frame = sprite.getFrame(i);
        const std::string& text = frame.getString();
        if (zv::firstUtf8Fault(text) != text.size()) std::abort();
        for (int row = 0; row < height; row++)
            if (zv::cellsOf(frame.getRow(row)) != width) std::abort();
        if (!frame.getRow(height).empty()) std::abort();
    }
}

void readDirectly(const std::string& input,
                  std::unique_ptr<zv::Sprite> (*read)(std::istream&, zv::SpriteReport&)) {
    std::istringstream file(input);
    zv::resetLineNumber();
    zv::SpriteReport report;
    const std::unique_ptr<zv::Sprite> sprite = read(file, report);
    if (sprite == nullptr) {
        if (!report.hasProblems()) std::abort();
        return;
    }
    if (report.hasProblems()) std::abort();
    checkDrawable(*sprite);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every level, so every message's format is exercised, into the void.
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager& log = zv::LogManager::getInstance();
    log.setLogLevel(20);
    log.startUp();
    zv::ResourceManager::getInstance().startUp();

    // Memory-backed when there is /dev/shm: rewriting a disk file per input
    // makes the file system flush it on every close.
    char shm_path[] = "/dev/shm/zv-fuzz-sprite-XXXXXX";
    char tmp_path[] = "/tmp/zv-fuzz-sprite-XXXXXX";
    char* path = shm_path;
    int fd = mkstemp(path);
    if (fd < 0) fd = mkstemp(path = tmp_path);
    if (fd < 0) std::abort();
    close(fd);
    sprite_path = path;
    std::atexit(removeSpriteFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(sprite_path, std::ios::binary | std::ios::trunc) << input;

    zv::ResourceManager& rm = zv::ResourceManager::getInstance();
    if (rm.loadSprite(sprite_path, "fuzz") == 0) checkDrawable(*rm.getSprite("fuzz"));
    // Frees the sprite and empties the manager for the next input.
    rm.shutDown();
    rm.startUp();

    readDirectly(input, zv::loadSimpleSprite);
    readDirectly(input, zv::loadRobustSprite);
    return 0;
}
