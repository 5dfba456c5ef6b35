#pragma once
// The game's pause and its sign in the middle of the screen. P or Esc
// during a game pauses it and P or Esc again resumes it; the engine's pause
// does the rest (the world stands still, the sound holds: see
// GameManager::setPaused()), and the sign hears its keys while the rest is
// held. The start screen makes one for each game; it goes with the ship's
// loss, or when a game for two ends on the joined side.
//
// In a game for two the host's pause holds the joined side too: the joined
// side's pause follows the host's, says so, and takes no keys.

#include "engine/animation/ViewObject.h"

class Pause : public zv::ViewObject {
  public:
    // Who pauses the game: this side's keys, or the host.
    enum class Control { KEYS, HOST };
    explicit Pause(Control control = Control::KEYS);

    // Pauses or resumes the game and shows the sign while paused; the
    // host's partner pauses and resumes with it.
    void set(bool paused);
    bool isOn() const { return on; }

    // P and Esc pressed.
    int eventHandler(const zv::Event* p_e) override;

  private:
    bool on = false;
};

// The pause of the game under way, or null.
Pause* findPause();
// Lets the game under way go on, if paused, and removes its pause.
void endPause();
