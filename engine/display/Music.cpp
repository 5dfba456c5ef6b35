#include "engine/display/Music.h"

#include <utility>

#include <SFML/Audio/InputSoundFile.hpp>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/detail/SoundRelay.h"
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
        if (!sf::InputSoundFile().openFromFile(filename)) return -1;
        file = filename;
        return 0;
    }
    auto opened = std::make_unique<Stream>();
    if (!opened->music.openFromFile(filename)) return -1;
    stream = std::move(opened);
    file = filename;
    state = STOPPED;
    return 0;
}

void Music::setLabel(std::string new_label) {
    label = std::move(new_label);
}

void Music::play(bool loop) {
    LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
    changed(PLAYING, loop);
    if (!stream || relayed) return;
    stream->music.play();
    stream->music.setLoop(loop);
}

void Music::stop() {
    LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
    changed(STOPPED, looping);
    if (stream) stream->music.stop();
}

void Music::pause() {
    LogManager::getInstance().writeLog(5, "Music::pause(): Pausing music.");
    changed(PAUSED, looping);
    if (stream) stream->music.pause();
}

sf::SoundSource::Status Music::getStatus() const {
    return stream ? stream->music.getStatus() : sf::SoundSource::Stopped;
}

void Music::release() {
    stream.reset();
    file.clear();
    state = STOPPED;
}

void Music::setRelayed(bool on) {
    // Playing a stream that plays would start it again.
    if (on == relayed) return;
    relayed = on;
    if (!stream) return;
    if (relayed && stream->music.getStatus() == sf::SoundSource::Playing) stream->music.pause();
    if (!relayed && state == PLAYING) {
        stream->music.play();
        stream->music.setLoop(looping);
    }
}

void Music::changed(State new_state, bool loop) {
    state = new_state;
    looping = loop;
    if (SoundRelay* relay = getSoundRelay(); relay && !file.empty()) relay->musicChanged(*this);
}

} // namespace zv
