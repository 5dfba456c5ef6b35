#pragma once
// The engine's entry point and heartbeat: starts and stops every other
// manager in a fixed order and runs the fixed-rate game loop. Frame time is
// in milliseconds; game timing is counted in loop steps.

#include "engine/core/Manager.h"

namespace zv {

class Clock;

constexpr float ENGINE_VERSION = 4.19f;

class GameManager : public Manager {
  public:
    static GameManager& getInstance();

    int startUp() override;
    void shutDown() override;
    // Accepts only "zv-step".
    bool isValid(std::string event_type) const override;

    // Runs the game loop until game over; may be called again afterwards.
    void run();

    void setGameOver(bool new_game_over = true);
    bool getGameOver() const;
    int getFrameTime() const;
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
