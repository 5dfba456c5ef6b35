#include "engine/effects/detail/SplashZorvane.h"

#include <iterator>
#include <string_view>
#include <utility>

#include "engine/animation/Animation.h"
#include "engine/core/Box.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/effects/SplashScreen.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

constexpr int FLYING_WIDTH = 11;
constexpr int FLYING_HEIGHT = 7;
// Two poses of the engine's flame, two steps each.
constexpr int FLYING_SLOWDOWN = 2;
constexpr std::string_view FLYING[] = {
    R"(     /\    )", R"(    /  \   )", R"(    |  |   )", R"(    |()|   )",
    R"(   /|  |\  )", R"(   /_||_\  )", R"(    \/\/   )",

    R"(     /\    )", R"(    /  \   )", R"(    |  |   )", R"(    |()|   )",
    R"(   /|  |\  )", R"(   /_||_\  )", R"(     \/    )",
};
static_assert(std::size(FLYING) == 2 * FLYING_HEIGHT, "two poses");
static_assert(rowsAreWide(FLYING, FLYING_WIDTH), "every row 11 columns");

// The same rocket without its flame, in columns that line up with the
// flying one's once it has moved one cell left.
constexpr int RESTING_WIDTH = 9;
constexpr int RESTING_HEIGHT = 6;
constexpr std::string_view RESTING[] = {
    R"(     /\  )", R"(    /  \ )", R"(    |  | )", R"(    |()| )", R"(   /|  |\)", R"(   /_||_\)",
};
static_assert(std::size(RESTING) == RESTING_HEIGHT, "one frame");
static_assert(rowsAreWide(RESTING, RESTING_WIDTH), "every row 9 columns");

constexpr int RISE_STEPS = 30;
// Where the countdown stands when the engine cuts out (step 60 of the
// splash) and when the splash ends (step 90).
constexpr int LANDING_COUNT = -15;
constexpr int LAST_COUNT = -45;
// How far below the view's bottom edge the rocket starts.
constexpr float START_DEPTH = 6;

} // namespace

SplashZorvane::SplashZorvane(Vector init_target) : countdown(RISE_STEPS), target(init_target) {
    show(makeSplashSprite("splash-zorvane", BLUE, FLYING_WIDTH, FLYING_HEIGHT, FLYING,
                          std::size(FLYING)));
    sprite->setSlowdown(FLYING_SLOWDOWN);
    setType("SplashZorvane");
    setSolidness(SPECTRAL);

    const Box view = WorldManager::getInstance().getView();
    const Vector start(target.getX(), view.getCorner().getY() + view.getVertical() + START_DEPTH);
    setPosition(start);
    setVelocity(Vector(0, -(start.getY() - target.getY()) / RISE_STEPS));

    registerInterest(STEP_EVENT);
    registerInterest(KEYBOARD_EVENT);
}

int SplashZorvane::eventHandler(const Event* p_e) {
    const SplashEnd end = endSplashOn(this, p_e);
    if (end == SplashEnd::GAME_OVER) return 0;
    if (end == SplashEnd::KEY) return 1;
    if (p_e->getType() != STEP_EVENT) return 0;

    countdown--;
    if (countdown <= 0 && getPosition().getY() <= target.getY()) setVelocity(Vector());
    if (countdown == LANDING_COUNT) land();
    if (countdown == LAST_COUNT) {
        GameManager::getInstance().setGameOver();
        WorldManager::getInstance().markForDelete(this);
    }
    return 1;
}

void SplashZorvane::show(std::unique_ptr<Sprite> new_sprite) {
    Animation animation;
    animation.setSprite(new_sprite.get());
    setAnimation(animation);
    // The sprite shown before goes only now that nothing points to it.
    sprite = std::move(new_sprite);
}

void SplashZorvane::land() {
    show(makeSplashSprite("splash-zorvane-resting", GREEN, RESTING_WIDTH, RESTING_HEIGHT, RESTING,
                          std::size(RESTING)));
    // Two columns narrower: one cell left keeps its left edge in place.
    setPosition(getPosition() - Vector(1, 0));
}

} // namespace zv
