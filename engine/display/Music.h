#pragma once
/// \class zv::Music
/// A piece of music streamed from its file while it plays, found by its label.
/// Lives in its ResourceManager slot for the whole process: never copied.
/// While sound is off (see soundIsOn()) it checks the file, then stays silent.
/// A pause of the game holds it while it plays (see AudioHold).

#include <memory>
#include <string>

#include <SFML/Audio/Music.hpp>

#include "engine/display/AudioHold.h"

namespace zv {

class Music {
  public:
    Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    /// Opens the file for streaming; any format SFML audio reads: 0, or -1
    /// when it cannot be opened. A path that
    /// is no regular file is refused with a log line before the decoder sees
    /// it; other failures write nothing: the caller reports.
    int loadMusic(const std::string& filename);

    void setLabel(std::string new_label);
    const std::string& getLabel() const { return label; }

    /// Resumes after pause(), starts from the beginning after stop().
    void play(bool loop = true);
    void stop();
    void pause();
    /// Stopped while nothing plays, and always while sound is off.
    sf::SoundSource::Status getStatus() const;

    /// Stops the stream and closes its file: silent from now on, until
    /// loaded again.
    void release();

  private:
    // Made only when sound is on: any SFML audio object opens the device.
    // Its entry in the hold goes before it.
    struct Stream {
        sf::Music music;
        AudioHold::Entry held{music};
    };
    std::unique_ptr<Stream> stream;
    std::string label = "[Undefined]";
};

} // namespace zv
