#pragma once
/// \class zv::Music
/// A piece of music streamed from its file while it plays, found by its label.
/// Lives in its ResourceManager slot for the whole process: never copied.
/// While sound is off (see soundIsOn()) it checks the file, then stays silent.
/// A pause of the game holds it while it plays (see AudioHold).
/// A SoundRelay hears every call, and may take the piece over from the
/// device (setRelayed()).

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
    /// The file last opened, or "".
    const std::string& getFile() const { return file; }

    /// Resumes after pause(), starts from the beginning after stop().
    void play(bool loop = true);
    void stop();
    void pause();
    /// Stopped while nothing plays, and always while sound is off.
    sf::SoundSource::Status getStatus() const;

    /// What the game last asked of the piece (play, pause or stop), whether
    /// or not the device plays it.
    enum State { STOPPED, PLAYING, PAUSED };
    State getState() const { return state; }
    bool isLooping() const { return looping; }
    /// On, the device leaves the piece to a SoundRelay, which plays it
    /// elsewhere: a playing stream pauses. Off again, it plays on where it
    /// was, if the game has it playing.
    void setRelayed(bool on);

    /// Stops the stream and closes its file: silent from now on, until
    /// loaded again.
    void release();

  private:
    // Made only when sound is on: any SFML audio object opens the device.
    // Tells the relay, if any, what the game asked.
    void changed(State new_state, bool loop);

    // Its entry in the hold goes before it.
    struct Stream {
        sf::Music music;
        AudioHold::Entry held{music};
    };
    std::unique_ptr<Stream> stream;
    std::string label = "[Undefined]";
    std::string file;
    State state = STOPPED;
    bool looping = true;
    bool relayed = false;
};

} // namespace zv
