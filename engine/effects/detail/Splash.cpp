#include "engine/effects/detail/Splash.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/core/Box.h"
#include "engine/core/EventStep.h"
#include "engine/display/EventKeyboard.h"
#include "engine/effects/SplashScreen.h"
#include "engine/effects/detail/SplashZorvane.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

constexpr int BANNER_WIDTH = 47;
constexpr int BANNER_HEIGHT = 8;

// Frame 1 slides in, frame 2 stands still. Letters fill the upper six rows;
// the two below are for descenders, and the name has none. The upright name
// leaves the last columns free for the rocket.
constexpr std::string_view BANNER[] = {
    R"(  _____                                        )",
    R"( /__  /                                        )",
    R"(   / /   ___     ___ __   __  ____   ___   ___ )",
    R"(  / /   / _ \   / _/ \ \ / / / _  / / _ \ / _ \)",
    R"( / /__ / /_/ / / /    \ |/ // /_/ // // //  __/)",
    R"(/____/ \___/  /_/      \__/ \__/_//_//_/ \___/ )",
    R"(                                               )",
    R"(                                               )",

    R"( _____                                         )",
    R"(|__  /                                         )",
    R"(  / /   ___   __  __  __  ___   ____    ___    )",
    R"( / /   / _ \ | _| \ \/ / / _ | |  _ \  / _ \   )",
    R"(/ /__  ||_|| | |   \  /  ||_|| | | | | | __/   )",
    R"(|____| \___/ |_|    \/   \___| |_| |_| \___|   )",
    R"(                                               )",
    R"(                                               )",
};
static_assert(std::size(BANNER) == 2 * BANNER_HEIGHT, "two frames");
static_assert(rowsAreWide(BANNER, BANNER_WIDTH), "every row 47 columns");

constexpr int SLIDE_STEPS = 15;
// Where the countdown stands at the splash's last step, step 90.
constexpr int LAST_COUNT = -75;
// The rocket's target from the banner's centre: just past its right end,
// one row down.
const Vector ROCKET_OFFSET(24, 1);

} // namespace

Splash::Splash()
    : countdown(SLIDE_STEPS), sprite(makeSplashSprite("splash", GREEN, BANNER_WIDTH, BANNER_HEIGHT,
                                                      BANNER, std::size(BANNER))) {
    Animation slanted;
    slanted.setSprite(sprite.get());
    // The frame changes only when the banner stops.
    slanted.setSlowdownCount(Animation::FROZEN);
    setAnimation(slanted);
    setType("Splash");
    setSolidness(SPECTRAL);

    // Just beyond the right edge of the view, centred vertically.
    const Box view = WorldManager::getInstance().getView();
    const float half_width = getBox().getHorizontal() * 0.5f;
    setPosition(Vector(view.getCorner().getX() + view.getHorizontal() + half_width,
                       view.getCorner().getY() + view.getVertical() * 0.5f));
    // The distance is crossed in frame_time / 2 steps, about half a second;
    // at least one step, so a frame time of 0 or 1 cannot divide by zero.
    const int crossing_steps = std::max(1, Config::getInstance().getFrameTime() / 2);
    setVelocity(Vector(-(half_width + view.getHorizontal() * 0.5f + 11) / crossing_steps, 0));

    registerInterest(STEP_EVENT);
    registerInterest(KEYBOARD_EVENT);
}

int Splash::eventHandler(const Event* p_e) {
    if (endSplashOn(this, p_e) != SplashEnd::NONE) return 0;
    if (p_e->getType() != STEP_EVENT) return 0;

    countdown--;
    if (countdown == 0) stop();
    if (countdown == LAST_COUNT) WorldManager::getInstance().markForDelete(this);
    return 1;
}

void Splash::stop() {
    Animation upright = getAnimation();
    upright.setIndex(1);
    setAnimation(upright);
    setVelocity(Vector());
    // The world owns it.
    new SplashZorvane(getPosition() + ROCKET_OFFSET);
}

} // namespace zv
