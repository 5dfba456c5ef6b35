// The program's entry: start the engine, show the splash screen, load the
// game's resources and run the start screen until the player quits.

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/effects/SplashScreen.h"
#include "game/GameStart.h"
#include "game/loadResources.h"

int main() {
    zv::GameManager& game_manager = zv::GameManager::getInstance();
    if (game_manager.startUp() != 0) {
        zv::LogManager::getInstance().writeLog("Error starting game manager!");
        game_manager.shutDown();
        return 1;
    }
    // The splash uses only the engine's own pictures.
    zv::splash();
    loadResources();
    new GameStart;
    game_manager.run();
    game_manager.shutDown();
    return 0;
}
