// The program's entry: start the engine, show the splash screen, load the
// game's resources and run the start screen until the player quits.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/effects/SplashScreen.h"
#include "engine/replay/Replay.h"
#include "engine/text/Config.h"
#include "game/GameStart.h"
#include "game/coop.h"
#include "game/loadResources.h"
#include "game/windowTitle.h"

namespace {

constexpr const char* USAGE =
    "Usage: zorvane-game [--no-sound] [--terminal | --web [ADDRESS:]PORT]\n"
    "                    [--host PORT [--dedicated] | --join HOST:PORT | --watch HOST:PORT]\n"
    "                    [--record FILE | --replay FILE [--headless]]\n"
    "  --no-sound        play without sound (the setting sound:off)\n"
    "  --terminal        play in this terminal (the setting display:terminal)\n"
    "  --web [ADDRESS:]PORT  play in a web browser: the game serves its page on\n"
    "                    PORT of ADDRESS (127.0.0.1 unless given; 0.0.0.0 for\n"
    "                    every address); further pages watch\n"
    "  --host PORT       play with up to three partners who join on PORT\n"
    "  --dedicated       with --host: host with no ship and no window; a\n"
    "                    partner's P starts, the last ship lost ends a game\n"
    "  --join HOST:PORT  join the game hosted on HOST and PORT\n"
    "  --watch HOST:PORT watch the game hosted on HOST and PORT\n"
    "  --record FILE     record this game into FILE\n"
    "  --replay FILE     replay the recording FILE; exit code 1 where it differs\n"
    "  --headless        with --replay: no window, as fast as it goes\n";

constexpr int GO_ON = -1;
// Recordings of this game carry its name.
constexpr const char* GAME_NAME = "Starfall";

struct Options {
    std::string settings;
    std::string record;
    std::string replay;
    bool headless = false;
    CoopOptions coop;
};

int usageError(const char* what, const char* option) {
    std::fprintf(stderr, "zorvane-game: %s '%s'\n%s", what, option, USAGE);
    return 2;
}

// Reads the value after a co-op option into coop: a port, or a host and a
// port split at the last colon. False when it is missing, or the port is no
// number.
bool readCoop(CoopOptions::Mode mode, const char* value, CoopOptions& coop) {
    if (!value || coop.mode != CoopOptions::ALONE) return false;
    std::string port = value;
    if (mode != CoopOptions::HOST) {
        const std::size_t colon = port.rfind(':');
        if (colon == std::string::npos || colon == 0) return false;
        coop.host = port.substr(0, colon);
        port.erase(0, colon + 1);
    }
    coop.mode = mode;
    coop.port = port;
    return !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
}

// The settings of --web's value: a port, or an IPv4 address and a port.
// False when either holds what they cannot (the configuration checks the
// rest).
bool readWeb(const char* value, std::string& settings) {
    if (!value) return false;
    std::string port = value;
    const std::size_t colon = port.rfind(':');
    if (colon != std::string::npos) {
        const std::string address = port.substr(0, colon);
        if (address.empty() || address.find_first_not_of("0123456789.") != std::string::npos)
            return false;
        settings += "web_address:" + address + ",";
        port.erase(0, colon + 1);
    }
    settings += "display:web,web_port:" + port + ",";
    return !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
}

// Each setting option wins over the configuration file's. Answers GO_ON, or
// the exit code when the program should end here.
int readOptions(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--no-sound") == 0) {
            options.settings += "sound:off,";
        } else if (std::strcmp(argv[i], "--terminal") == 0) {
            options.settings += "display:terminal,";
        } else if (std::strcmp(argv[i], "--web") == 0) {
            if (!readWeb(i + 1 < argc ? argv[i + 1] : nullptr, options.settings)) {
                std::fprintf(stderr, "zorvane-game: --web needs [ADDRESS:]PORT\n%s", USAGE);
                return 2;
            }
            i++;
        } else if (std::strcmp(argv[i], "--record") == 0 || std::strcmp(argv[i], "--replay") == 0) {
            if (i + 1 == argc) return usageError("a file name must follow", argv[i]);
            std::string& file =
                std::strcmp(argv[i], "--record") == 0 ? options.record : options.replay;
            file = argv[++i];
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(argv[i], "--dedicated") == 0) {
            options.coop.dedicated = true;
            options.settings += "headless:true,";
        } else if (std::strcmp(argv[i], "--host") == 0 || std::strcmp(argv[i], "--join") == 0 ||
                   std::strcmp(argv[i], "--watch") == 0) {
            const auto mode = argv[i][2] == 'h'   ? CoopOptions::HOST
                              : argv[i][2] == 'j' ? CoopOptions::JOIN
                                                  : CoopOptions::WATCH;
            if (!readCoop(mode, i + 1 < argc ? argv[i + 1] : nullptr, options.coop)) {
                std::fprintf(stderr, "zorvane-game: %s needs %s\n%s", argv[i],
                             mode == CoopOptions::HOST ? "a port" : "HOST:PORT", USAGE);
                return 2;
            }
            options.settings += "networking:true,";
            // The host speaks every step: on the joined side, five silent
            // seconds mean it is gone, though a pulled cable closes nothing.
            if (mode != CoopOptions::HOST) options.settings += "idle_timeout:5000,";
            i++;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        } else {
            return usageError("unknown option", argv[i]);
        }
    }
    if (!options.record.empty() && !options.replay.empty())
        return usageError("cannot record while replaying", "--record");
    if (options.coop.dedicated && options.coop.mode != CoopOptions::HOST)
        return usageError("only a host runs without a ship:", "--dedicated");
    if (options.headless && options.replay.empty())
        return usageError("only a replay runs without a window:", "--headless");
    return GO_ON;
}

// How the session was joined up, which a recording keeps and its replay
// must be given again: "--host PORT", "--join HOST:PORT", "--watch
// HOST:PORT", or nothing.
std::string sessionOptions(const CoopOptions& coop) {
    if (coop.mode == CoopOptions::HOST)
        return "--host " + coop.port + (coop.dedicated ? " --dedicated" : "");
    if (coop.mode == CoopOptions::JOIN) return "--join " + coop.host + ":" + coop.port;
    if (coop.mode == CoopOptions::WATCH) return "--watch " + coop.host + ":" + coop.port;
    return "";
}

// Turns recording or replaying on, as the options ask. 0, or -1 when it cannot be done.
int startReplay(const Options& options) {
    zv::Replay& replay = zv::Replay::getInstance();
    const std::string session = sessionOptions(options.coop);
    if (!options.record.empty()) return replay.record(options.record, GAME_NAME, session);
    if (!options.replay.empty())
        return replay.play(options.replay, GAME_NAME, options.headless, session);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    Options options;
    const int exit_code = readOptions(argc, argv, options);
    if (exit_code != GO_ON) return exit_code;
    nameWindow(options.coop.mode);
    zv::Config::getInstance().setCommandLineSettings(options.settings);
    if (startReplay(options) != 0) return 1;

    zv::GameManager& game_manager = zv::GameManager::getInstance();
    if (game_manager.startUp() != 0) {
        zv::LogManager::getInstance().writeLog("Error starting game manager!");
        game_manager.shutDown();
        return 1;
    }
    // The splash uses only the engine's own pictures.
    zv::splash();
    loadResources();
    new GameStart(options.coop);
    game_manager.run();
    game_manager.shutDown();
    return zv::Replay::getInstance().getExitCode();
}
