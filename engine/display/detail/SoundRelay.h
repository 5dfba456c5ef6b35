#pragma once
/// \class zv::SoundRelay
/// Plays the engine's sound and music somewhere other than this machine's
/// audio device: the web display plays them in its player's browser. While
/// one is set (setSoundRelay()), Sound and Music tell it of every call they
/// take; what it plays, the device leaves out. Not owned: the one who sets
/// it takes it away again before it goes.

#include <string>

namespace zv {

class Music;

class SoundRelay {
  public:
    virtual ~SoundRelay() = default;

    /// A sound effect read from file starts: true when the relay plays it.
    virtual bool playSound(const std::string& file, bool loop) = 0;
    virtual void stopSound(const std::string& file) = 0;
    /// The music was played, paused or stopped (its state says which). The
    /// relay takes a piece over with Music::setRelayed(), and gives it back
    /// to the device the same way.
    virtual void musicChanged(Music& music) = 0;
    /// A pause of the game holds what the relay plays, or lets it go on
    /// (AudioHold).
    virtual void setHeld(bool held) = 0;
};

/// The relay sound goes to, or null for none.
void setSoundRelay(SoundRelay* relay);
SoundRelay* getSoundRelay();

} // namespace zv
