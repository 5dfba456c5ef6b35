#pragma once
/// \class zv::Sound
/// A short sound effect, loaded wholly into memory and found by its label.
/// Lives in its ResourceManager slot for the whole process: never copied.
/// While sound is off (see soundIsOn()) it checks the file, then stays silent.
/// A pause of the game holds it while it plays (see AudioHold).

#include <memory>
#include <string>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include "engine/display/AudioHold.h"

namespace zv {

class Sound {
  public:
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    /// Reads the whole file; any format SFML audio reads: 0, or -1 when it
    /// cannot be read. A path that is no regular file (a
    /// directory, a device) is refused with a log line before the decoder
    /// sees it; other failures write nothing: the caller reports.
    int loadSound(const std::string& filename);

    void setLabel(std::string new_label);
    const std::string& getLabel() const { return label; }

    /// From the start, or resumed if paused. Without loaded samples it is silent.
    void play(bool loop = false);
    void stop();
    /// Stopped while nothing plays, and always while sound is off.
    sf::SoundSource::Status getStatus() const;

    /// Lets go of the samples and of the audio device's voice: silent from
    /// now on, until loaded again.
    void release();

  private:
    // Made only when sound is on: any SFML audio object opens the device.
    // The voice is declared after the samples, so it lets go of them
    // before they go; its entry in the hold goes before it.
    struct Voice {
        sf::SoundBuffer samples;
        sf::Sound sound;
        AudioHold::Entry held{sound};
    };
    std::unique_ptr<Voice> voice;
    std::string label = "[Undefined]";
};

} // namespace zv
