#pragma once
// The game-over screen: plays its animation once, for its frame count times
// its slowdown in steps, then goes, with the final score shown under it. A
// new press of Q ends it at once. Its destruction clears the field and
// brings back the start screen with its music and the game's score.

#include "engine/animation/ViewObject.h"

class GameOver : public zv::ViewObject {
  public:
    GameOver();
    ~GameOver() override;

    int eventHandler(const zv::Event* p_e) override;
    // Its sprite, not a view string.
    int draw() override;

    int getTimeToLive() const { return time_to_live; }
    int getFinalScore() const { return final_score; }

  private:
    int time_to_live = 0;
    int final_score = 0;
};
