#pragma once
/// \class zv::AudioHold
/// The sound a pause of the game holds: hold() pauses every voice that is
/// playing and release() resumes exactly those, so a voice the game had
/// stopped or paused itself stays as it was. Sound and Music enter each
/// voice they make for as long as it exists (an Entry member does it). One
/// per process; the GameManager holds and releases it with its pause.

#include <vector>

namespace sf {
class SoundSource;
}

namespace zv {

class AudioHold {
  public:
    /// The one hold, made on first use and kept to the very end of the
    /// process: voices may leave it from any static destructor.
    static AudioHold& getInstance();

    /// A voice on the hold's list while the Entry lives.
    class Entry {
      public:
        explicit Entry(sf::SoundSource& voice);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        sf::SoundSource& voice;
    };

    /// Pauses every voice that plays now.
    void hold();
    /// Resumes the voices hold() paused that are still paused.
    void release();
    /// How many voices the last hold() paused and are not released yet.
    int getHeldCount() const { return static_cast<int>(held.size()); }

    AudioHold(const AudioHold&) = delete;
    AudioHold& operator=(const AudioHold&) = delete;

  private:
    AudioHold() = default;

    void enter(sf::SoundSource* p_voice);
    void leave(sf::SoundSource* p_voice);

    std::vector<sf::SoundSource*> voices;
    std::vector<sf::SoundSource*> held;
};

} // namespace zv
