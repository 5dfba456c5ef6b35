/*
 * Streams one piece of music through an owned stream that exists only after a successful load with
 * sound on. The playback calls test that pointer, so before a load, after release() or while sound
 * is off, play, stop and pause only log, and the status reads stopped.
 */
#include "engine/display/Music.h"

#include <utility>

#include <SFML/Audio/InputSoundFile.hpp>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/detail/soundIsOn.h"

namespace zv {

int Music::loadMusic(const std::string& filename) {
    if (platform::isIrregularFile(filename)) {
        LogManager::getInstance().writeLog("Music::loadMusic(): Error! '%s' is not a regular file.",
                                           filename.c_str());
        return -1;
    }
    if (!soundIsOn()) {
        // Silent, but a file that would not open still fails as it would.
        release();
        return sf::InputSoundFile().openFromFile(filename) ? 0 : -1;
    }
    auto opened = std::make_unique<Stream>();
    // Opened in a new stream first, so a file that fails here leaves the music loaded before
    // intact, even still playing.
    if (!opened->music.openFromFile(filename)) return -1;
    // Replacing the old stream destroys it, which ends its music.
    stream = std::move(opened);
    return 0;
}

void Music::setLabel(std::string new_label) {
    label = std::move(new_label);
}

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    if (!stream) return;
    stream->music.play();
    stream->music.setLoop(loop);
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    if (stream) stream->music.stop();
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    if (stream) stream->music.pause();
}

sf::SoundSource::Status Music::getStatus() const {
    return stream ? stream->music.getStatus() : sf::SoundSource::Stopped;
}

void Music::release() {
    stream.reset();
}

} // namespace zv
