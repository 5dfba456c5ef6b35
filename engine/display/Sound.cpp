/*
 * Holds one sound effect's samples together with the voice that plays them, built as a pair on
 * each successful load with sound on. Without that pair, playing and stopping have no audible
 * effect and the status reads stopped.
 */
#include "engine/display/Sound.h"

#include <utility>

#include <SFML/Audio/InputSoundFile.hpp>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/detail/soundIsOn.h"

namespace zv {

int Sound::loadSound(const std::string& filename) {
    if (platform::isIrregularFile(filename)) {
        LogManager::getInstance().writeLog("Sound::loadSound(): Error! '%s' is not a regular file.",
                                           filename.c_str());
        return -1;
    }
    if (!soundIsOn()) {
        // Silent, but a file that would not load still fails as it would.
        release();
        return sf::InputSoundFile().openFromFile(filename) ? 0 : -1;
    }
    auto loaded = std::make_unique<Voice>();
    // On failure the previous voice stays loaded.
    if (!loaded->samples.loadFromFile(filename)) return -1;
    // The SFML sound keeps only a pointer to the buffer, so both live in one heap object: moving
    // the unique_ptr below leaves the samples' address unchanged.
    loaded->sound.setBuffer(loaded->samples);
    voice = std::move(loaded);
    return 0;
}

void Sound::setLabel(std::string new_label) {
    label = std::move(new_label);
}

void Sound::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
    if (!voice) return;
    voice->sound.play();
    voice->sound.setLoop(loop);
}

void Sound::stop() {
    if (voice) voice->sound.stop();
}

sf::SoundSource::Status Sound::getStatus() const {
    return voice ? voice->sound.getStatus() : sf::SoundSource::Stopped;
}

void Sound::release() {
    voice.reset();
}

} // namespace zv
