#pragma once
/// \class zv::GameManager
/// The engine's entry point and heartbeat: starts and stops every other
/// manager in a fixed order and runs the fixed-rate game loop. Frame time is
/// in milliseconds; game timing is counted in loop steps. Each step sends a
/// step event first ("zv-step"), then shows the last frame, reads input,
/// serves the network and updates the world, then sends the after-update
/// event ("zv-after-update") and draws. The game can be paused: the loop
/// runs on, the world stands still.

#include "engine/core/Manager.h"
#include "engine/core/Version.h"

namespace zv {

class Clock;
class Object;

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
    /// Pausing holds the game, not the loop. While paused, every step still
    /// draws the screen, reads input and serves the network, and the step
    /// count goes on; but the world stands still (WorldManager::update()
    /// moves, collides and deletes nothing), path searches wait, animations
    /// and the screen's shake hold, and the sound and music that were
    /// playing pause until the game goes on (AudioHold). Step, after-update,
    /// keyboard and mouse events reach only the objects that are not pausable
    /// (Object::setPausable()), such as the one that resumes the game. A
    /// pause made by the game's input records and replays like everything
    /// else that input does. Start-up leaves the game unpaused.
    void setPaused(bool new_paused = true);
    bool isPaused() const;
    /// Whether the pause holds the object now: paused, and it is pausable.
    bool holds(const Object* p_o) const;

    /// Milliseconds per step, from the configuration.
    int getFrameTime() const;
    /// Steps the game loop has run since start-up.
    int getStepCount() const;

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

  protected:
    /// Step events reach only the objects the pause does not hold.
    bool reaches(const Object* p_o) const override;

  private:
    GameManager();

    // Sleeps out what is left of the frame measured by clock, shortened by
    // adjust (microseconds). Returns the oversleep, for the next frame to absorb.
    int sleepRestOfFrame(const Clock& clock, int adjust) const;

    bool game_over = false;
    bool paused = false;
    int frame_time = 0;
    int step_count = 0;
};

} // namespace zv
