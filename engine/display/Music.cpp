#include "engine/display/Music.h"

#include <utility>

#include "engine/core/LogManager.h"
#include "engine/core/Platform.h"

namespace zv {

int Music::loadMusic(const std::string& filename) {
    if (platform::isIrregularFile(filename)) {
        LogManager::getInstance().writeLog("Music::loadMusic(): Error! '%s' is not a regular file.",
                                           filename.c_str());
        return -1;
    }
    return music.openFromFile(filename) ? 0 : -1;
}

void Music::setLabel(std::string new_label) {
    label = std::move(new_label);
}

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    music.play();
    music.setLoop(loop);
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    music.stop();
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    music.pause();
}

} // namespace zv
