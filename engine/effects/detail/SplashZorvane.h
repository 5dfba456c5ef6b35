#pragma once
/// \class zv::SplashZorvane
/// The splash screen's rocket: rises with its engine flickering from below
/// the view to its target beside the banner in 30 steps, cuts its engine 15
/// steps later and ends the splash 30 steps after that. A key ends the splash
/// at once. Owns its sprite; positions in world cells.

#include <memory>

#include "engine/animation/Sprite.h"
#include "engine/core/Vector.h"
#include "engine/world/Object.h"

namespace zv {

class SplashZorvane : public Object {
  public:
    /// Starts below the view and rises to init_target (world cells).
    explicit SplashZorvane(Vector init_target);

    /// Steps move the rocket on; a key, or game over, ends the splash.
    int eventHandler(const Event* p_e) override;

  private:
    // Shows the sprite, running, and takes it over from the one shown before.
    void show(std::unique_ptr<Sprite> new_sprite);
    // The rocket at rest, its engine off.
    void land();

    // Steps of the rise, then on below 0 until the splash ends.
    int countdown;
    Vector target;
    std::unique_ptr<Sprite> sprite;
};

} // namespace zv
