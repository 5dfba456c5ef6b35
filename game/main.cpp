// The program's entry: start the engine, show the splash screen, load the
// game's resources and run the start screen until the player quits.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/effects/SplashScreen.h"
#include "engine/text/Config.h"
#include "game/GameStart.h"
#include "game/loadResources.h"

namespace {

constexpr const char* USAGE =
    "Usage: zorvane-game [--no-sound] [--terminal]\n"
    "  --no-sound  play without sound (the setting sound:off)\n"
    "  --terminal  play in this terminal (the setting display:terminal)\n";

constexpr int GO_ON = -1;

// Each option is a setting that wins over the configuration file's. Answers
// GO_ON, or the exit code when the program should end here.
int readOptions(int argc, char* argv[], std::string& settings) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--no-sound") == 0) {
            settings += "sound:off,";
        } else if (std::strcmp(argv[i], "--terminal") == 0) {
            settings += "display:terminal,";
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "zorvane-game: unknown option '%s'\n%s", argv[i], USAGE);
            return 2;
        }
    }
    return GO_ON;
}

} // namespace

int main(int argc, char* argv[]) {
    std::string settings;
    const int exit_code = readOptions(argc, argv, settings);
    if (exit_code != GO_ON) return exit_code;
    zv::Config::getInstance().setCommandLineSettings(settings);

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
