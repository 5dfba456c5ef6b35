#pragma once
// The score display. It adds the value of every "zv-view" event tagged
// "Points": enemies and the boss send theirs when destroyed. Keeps the
// default view object type, so the game-over clean-up removes it.

#include "engine/animation/ViewObject.h"

class Points : public zv::ViewObject {
  public:
    // The view object's handling, answered 1 (handled) or 0.
    int eventHandler(const zv::Event* p_e) override;
};
