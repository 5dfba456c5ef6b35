#pragma once
/// \class zv::Splash
/// The splash screen's banner: the engine's name in slanted letters slides
/// in from beyond the right edge of the view, stops after 15 steps in upright
/// letters and sends up the rocket (SplashZorvane) beside it. A key ends the
/// splash at once. Owns its sprite; positions in world cells.

#include <memory>

#include "engine/animation/Sprite.h"
#include "engine/world/Object.h"

namespace zv {

class Splash : public Object {
  public:
    /// Starts beyond the right edge of the view and registers for steps and keys.
    Splash();

    /// Steps slide the banner in; a key, or game over, ends the splash.
    int eventHandler(const Event* p_e) override;

  private:
    // Upright letters, standing still, and the rocket on its way.
    void stop();

    // Steps until it stops, then on below 0 until it leaves.
    int countdown;
    std::unique_ptr<Sprite> sprite;
};

} // namespace zv
