#pragma once
/// \class zv::Sound
/// A short sound effect, loaded wholly into memory and found by its label.
/// Lives in its ResourceManager slot for the whole process: never copied.

#include <string>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace zv {

class Sound {
  public:
    Sound() = default;
    /// Detaches the buffer before it goes, so the voice never plays freed samples.
    ~Sound();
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
    sf::SoundSource::Status getStatus() const { return sound.getStatus(); }

  private:
    sf::Sound sound;
    sf::SoundBuffer sound_buffer;
    std::string label = "[Undefined]";
};

} // namespace zv
