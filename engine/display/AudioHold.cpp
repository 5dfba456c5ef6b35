#include "engine/display/AudioHold.h"

#include <algorithm>

#include <SFML/Audio/SoundSource.hpp>

namespace zv {

namespace {

void erase(std::vector<sf::SoundSource*>& voices, const sf::SoundSource* p_voice) {
    voices.erase(std::remove(voices.begin(), voices.end(), p_voice), voices.end());
}

} // namespace

AudioHold& AudioHold::getInstance() {
    // Never destroyed: a Sound in a static object may leave after every
    // function-local static is gone.
    static AudioHold* instance = new AudioHold;
    return *instance;
}

AudioHold::Entry::Entry(sf::SoundSource& voice) : voice(voice) {
    AudioHold::getInstance().enter(&voice);
}

AudioHold::Entry::~Entry() {
    AudioHold::getInstance().leave(&voice);
}

void AudioHold::hold() {
    for (sf::SoundSource* p_voice : voices) {
        if (p_voice->getStatus() != sf::SoundSource::Playing) continue;
        p_voice->pause();
        held.push_back(p_voice);
    }
}

void AudioHold::release() {
    // One the game stopped meanwhile stays stopped; one it played again plays.
    for (sf::SoundSource* p_voice : held)
        if (p_voice->getStatus() == sf::SoundSource::Paused) p_voice->play();
    held.clear();
}

void AudioHold::enter(sf::SoundSource* p_voice) {
    voices.push_back(p_voice);
}

void AudioHold::leave(sf::SoundSource* p_voice) {
    erase(voices, p_voice);
    erase(held, p_voice);
}

} // namespace zv
