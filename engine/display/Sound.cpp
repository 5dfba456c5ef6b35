#include "engine/display/Sound.h"

#include <utility>

#include "engine/core/LogManager.h"
#include "engine/core/Platform.h"

namespace zv {

Sound::~Sound() {
    sound.resetBuffer();
}

int Sound::loadSound(const std::string& filename) {
    if (platform::isIrregularFile(filename)) {
        LogManager::getInstance().writeLog("Sound::loadSound(): Error! '%s' is not a regular file.",
                                           filename.c_str());
        return -1;
    }
    if (!sound_buffer.loadFromFile(filename)) return -1;
    sound.setBuffer(sound_buffer);
    return 0;
}

void Sound::setLabel(std::string new_label) {
    label = std::move(new_label);
}

void Sound::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    sound.play();
    sound.setLoop(loop);
}

void Sound::stop() {
    sound.stop();
}

} // namespace zv
