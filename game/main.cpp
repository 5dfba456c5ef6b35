// The program's entry: start the engine, run the game loop, stop the engine.

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"

int main() {
    zv::GameManager& game_manager = zv::GameManager::getInstance();
    if (game_manager.startUp() != 0) {
        zv::LogManager::getInstance().writeLog("Error starting game manager!");
        game_manager.shutDown();
        return 1;
    }
    game_manager.run();
    game_manager.shutDown();
    return 0;
}
