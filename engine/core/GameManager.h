#pragma once
/// \class zv::GameManager
/// The engine's entry point and heartbeat: starts and stops every other
/// manager in a fixed order and runs the fixed-rate game loop. Frame time is
/// in milliseconds; game timing is counted in loop steps. Each step sends a
/// step event first ("zv-step"), then shows the last frame, reads input,
/// serves the network and updates the world, then sends the after-update
/// event ("zv-after-update") and draws.

#include "engine/core/Manager.h"
#include "engine/core/Version.h"

namespace zv {

class Clock;

class GameManager : public Manager {
  public:
    /// The one game manager, made on first use.
    static GameManager& getInstance();

    /// Reads the configuration, opens the log and starts every other manager in
    /// order. Returns 0, or -1 when one of them fails (the log says which);
    /// call shutDown() either way.
    int startUp() override;
    /// Sets game over and stops every manager in reverse order, the log last.
    void shutDown() override;
    /// Accepts only "zv-step" and "zv-after-update".
    bool isValid(std::string event_type) const override;

    /// Runs the game loop until game over; may be called again afterwards.
    void run();

    /// With game over set, run() returns after the current step.
    void setGameOver(bool new_game_over = true);
    bool getGameOver() const;
    /// Milliseconds per step, from the configuration.
    int getFrameTime() const;
    /// Steps the game loop has run since start-up.
    int getStepCount() const;

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

  private:
    GameManager();

    // Sleeps out what is left of the frame measured by clock, shortened by
    // adjust (microseconds). Returns the oversleep, for the next frame to absorb.
    int sleepRestOfFrame(const Clock& clock, int adjust) const;

    bool game_over = false;
    int frame_time = 0;
    int step_count = 0;
};

} // namespace zv
