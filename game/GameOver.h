#pragma once
// The game-over screen: plays its animation once, for its frame count times
// its slowdown in steps, then goes. Its destruction clears the field and
// brings back the start screen with its music. A new press of Q while it
// plays quits, as Q on the start screen it leads to would.

#include "engine/animation/ViewObject.h"

class GameOver : public zv::ViewObject {
  public:
    GameOver();
    ~GameOver() override;

    int eventHandler(const zv::Event* p_e) override;
    // Its sprite, not a view string.
    int draw() override;

    int getTimeToLive() const { return time_to_live; }

  private:
    int time_to_live = 0;
};
