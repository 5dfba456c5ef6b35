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
#include "game/coop.h"
#include "game/loadResources.h"

namespace {

constexpr const char* USAGE =
    "Usage: zorvane-game [--no-sound] [--terminal] [--host PORT | --join HOST:PORT]\n"
    "  --no-sound        play without sound (the setting sound:off)\n"
    "  --terminal        play in this terminal (the setting display:terminal)\n"
    "  --host PORT       play with a partner who joins on PORT\n"
    "  --join HOST:PORT  join the partner who hosts on HOST and PORT\n";

constexpr int GO_ON = -1;

// Reads the value after a co-op option into coop: a port, or a host and a
// port split at the last colon. False when it is missing, or the port is no
// number.
bool readCoop(CoopOptions::Mode mode, const char* value, CoopOptions& coop) {
    if (!value || coop.mode != CoopOptions::ALONE) return false;
    std::string port = value;
    if (mode == CoopOptions::JOIN) {
        const std::size_t colon = port.rfind(':');
        if (colon == std::string::npos || colon == 0) return false;
        coop.host = port.substr(0, colon);
        port.erase(0, colon + 1);
    }
    coop.mode = mode;
    coop.port = port;
    return !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
}

// Each option is a setting that wins over the configuration file's, or a
// way of playing for two. Answers GO_ON, or the exit code when the program
// should end here.
int readOptions(int argc, char* argv[], std::string& settings, CoopOptions& coop) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--no-sound") == 0) {
            settings += "sound:off,";
        } else if (std::strcmp(argv[i], "--terminal") == 0) {
            settings += "display:terminal,";
        } else if (std::strcmp(argv[i], "--host") == 0 || std::strcmp(argv[i], "--join") == 0) {
            const auto mode = argv[i][2] == 'h' ? CoopOptions::HOST : CoopOptions::JOIN;
            if (!readCoop(mode, i + 1 < argc ? argv[i + 1] : nullptr, coop)) {
                std::fprintf(stderr, "zorvane-game: %s needs %s\n%s", argv[i],
                             mode == CoopOptions::HOST ? "a port" : "HOST:PORT", USAGE);
                return 2;
            }
            settings += "networking:true,";
            i++;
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
    CoopOptions coop;
    const int exit_code = readOptions(argc, argv, settings, coop);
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
    new GameStart(coop);
    game_manager.run();
    game_manager.shutDown();
    return 0;
}
