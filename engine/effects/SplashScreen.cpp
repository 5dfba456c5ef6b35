/*
 * Runs the game loop on a banner that later sends up a rocket, and gives both objects their shared
 * helpers: one builds a sprite from rows of text, the other decides whether an event ends the
 * splash. The end travels through the game manager's game-over flag, which one object sets and the
 * other finds.
 */
#include "engine/effects/SplashScreen.h"

#include <utility>

#include "engine/animation/Frame.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/effects/detail/Splash.h"
#include "engine/world/WorldManager.h"

namespace zv {

int splash() {
    LogManager& log = LogManager::getInstance();
    log.writeLog(10, "splash(): Started.");
    GameManager& game_manager = GameManager::getInstance();
    if (!game_manager.isStarted()) {
        log.writeLog("splash(): Error! Cannot run splash screen until game manger is started.");
        return -1;
    }
    // The world owns it; the splash objects end the loop and delete themselves.
    new Splash;
    game_manager.run();
    log.writeLog(10, "splash(): Finished.");
    return 0;
}

SplashEnd endSplashOn(Object* p_o, const Event* p_e) {
    GameManager& game_manager = GameManager::getInstance();
    // Tested before the event's type, so an object handling any event after the other has ended
    // the splash goes as well.
    if (game_manager.getGameOver()) {
        WorldManager::getInstance().markForDelete(p_o);
        return SplashEnd::GAME_OVER;
    }
    if (p_e->getType() != KEYBOARD_EVENT) return SplashEnd::NONE;
    game_manager.setGameOver();
    WorldManager::getInstance().markForDelete(p_o);
    return SplashEnd::KEY;
}

std::unique_ptr<Sprite> makeSplashSprite(std::string label, Color color, int width, int height,
                                         const std::string_view* rows, std::size_t row_count) {
    // Two frames for 16 rows of height 8; rows beyond the last whole frame are dropped. The height
    // must not be 0.
    const int frame_count = static_cast<int>(row_count) / height;
    auto sprite = std::make_unique<Sprite>(frame_count);
    sprite->setLabel(std::move(label));
    sprite->setWidth(width);
    sprite->setHeight(height);
    sprite->setColor(color);
    sprite->setTransparency(' ');
    for (int frame = 0; frame < frame_count; frame++) {
        std::string picture;
        // Rows are joined without a separator, so only rows of exactly width characters keep the
        // columns aligned.
        for (int row = 0; row < height; row++)
            picture += rows[frame * height + row];
        sprite->addFrame(Frame(width, height, std::move(picture)));
    }
    return sprite;
}

} // namespace zv
