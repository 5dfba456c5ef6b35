#pragma once
// The score display. It adds the value of every "zv-view" event tagged
// "Points": enemies and the boss send theirs when destroyed. Keeps the
// default view object type, so the game-over clean-up removes it.

#include "engine/animation/ViewObject.h"

class Points : public zv::ViewObject {
  public:
    // The view object's handling, answered 1 (handled) or 0.
    int eventHandler(const zv::Event* p_e) override;

    // Shows the score as the game's final one, under the middle of the
    // screen where the game-over picture stands. Renamed "Final score", it
    // takes no more points: the ship's loss ends the scoring.
    void showFinal();
};

// The score display of the game under way, or null.
Points* findPoints();
