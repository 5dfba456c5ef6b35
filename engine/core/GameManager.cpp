#include "engine/core/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Box.h"
#include "engine/core/Clock.h"
#include "engine/core/EventAfterUpdate.h"
#include "engine/core/EventStep.h"
#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/AudioHold.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/InputManager.h"
#include "engine/display/detail/SfmlMessages.h"
#include "engine/net/NetworkManager.h"
#include "engine/paths/PathManager.h"
#include "engine/replay/Replay.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace zv {

namespace {

// From the log's start to its end, SFML's own messages go into it.
std::optional<SfmlMessages> sfml_messages;

// Starts one manager; on failure writes error_line, else started_line at level 1.
int startManager(Manager& manager, const char* error_line, const char* started_line) {
    LogManager& log = LogManager::getInstance();
    if (manager.startUp() != 0) {
        log.writeLog("%s", error_line);
        return -1;
    }
    log.writeLog(1, "%s", started_line);
    return 0;
}

void stopManager(Manager& manager, const char* stopped_line) {
    manager.shutDown();
    LogManager::getInstance().writeLog(1, "%s", stopped_line);
}

// The display's size in characters.
Box displayBox() {
    const DisplayManager& display = DisplayManager::getInstance();
    return Box(Vector(0, 0), display.getHorizontal(), display.getVertical());
}

void writeWorkingDirectory() {
    char directory[256];
    if (!platform::workingDirectory(directory, sizeof directory))
        std::snprintf(directory, sizeof directory, "(full path too long)");
    LogManager& log = LogManager::getInstance();
    log.writeLog(1, "Working directory:");
    log.writeLog(1, "  %s", directory);
}

// Whether a stop signal (Ctrl-C, kill) asks the program to end; says so.
bool stopSignalled() {
    if (!platform::stopRequested()) return false;
    LogManager::getInstance().writeLog(
        "GameManager::run(): Note! Stop signal received. Setting game over.");
    return true;
}

// Answers the seed used, which a recording keeps.
int seedRandom(int seed) {
    // 0 asks for a different game each run; -1 for the C library's default sequence.
    if (seed == 0) seed = static_cast<int>(std::time(nullptr));
    if (seed == -1) return seed;
    LogManager::getInstance().writeLog(10, "GameManager()::startUp(): srand() seed with %d", seed);
    std::srand(static_cast<unsigned>(seed));
    return seed;
}

// The network's share of the frame: at most a fifth of it for announcing
// messages, and a warning when complete ones were left for the next frame.
void serveNetwork(int frame_time) {
    // A recorded session announces every message each step: what a step
    // hears must not depend on the machine's speed.
    const int budget = Replay::getInstance().isOn() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(frame_time * 0.2f * 1000);
    if (NetworkManager::getInstance().serveFrame(budget) > 0)
        LogManager::getInstance().writeLog("GameManager::run(): Warning! Residual network data.");
}

} // namespace

GameManager::GameManager() {
    setType("GameManager");
}

GameManager& GameManager::getInstance() {
    static GameManager instance;
    return instance;
}

int GameManager::startUp() {
    if (isStarted()) return alreadyStarted();
    platform::catchStopSignals();
    Config& config = Config::getInstance();
    config.loadConfig("");

    LogManager& log = LogManager::getInstance();
    if (log.startUp() != 0) {
        log.writeLog("Error starting log manager!");
        return -1;
    }
    log.writeLog("****************************************************");
    log.writeLog("** Zorvane version %s **", ENGINE_VERSION);
    log.writeLog("** Game engine started **");
    log.writeLog("****************************************************");
    sfml_messages.emplace();
    config.logStartUpWarnings();
    // Until the engine runs, a failure is shown on the terminal too: the
    // player may never look into the log.
    log.setEchoToTerminal(true);
    config.printConfig();
    writeWorkingDirectory();
    log.writeLog(1, "Log Manager started.");

    frame_time = config.getFrameTime();
    log.writeLog(5, "GameManager::startUp(): frame time is %d", frame_time);

    // The Path manager starts after the world.
    if (startManager(DisplayManager::getInstance(), "Error starting display manager!",
                     "Display manager started.") != 0 ||
        startManager(InputManager::getInstance(), "Error starting input manager!",
                     "Input manager started.") != 0 ||
        (config.getNetworking() &&
         startManager(NetworkManager::getInstance(), "Error starting network manager!",
                      "Network manager started.") != 0) ||
        startManager(ResourceManager::getInstance(), "Error starting resource manager!",
                     "Resource manager started.") != 0 ||
        startManager(WorldManager::getInstance(), "Error starting world manager!",
                     "World manager started.") != 0 ||
        startManager(PathManager::getInstance(), "Error starting path manager!",
                     "Path manager started.") != 0)
        return -1;

    WorldManager& world = WorldManager::getInstance();
    const Box screen = displayBox();
    world.setBoundary(screen);
    world.setView(screen);
    world.setViewSlack(Vector(1.0f / 3, 1.0f / 3));

    Replay& replay = Replay::getInstance();
    replay.begin(seedRandom(config.getRandomSeed()));
    // A recorded session must not depend on how fast this machine searches.
    PathManager::getInstance().setExpansionBudget(replay.isOn() ? REPLAY_PATH_EXPANSIONS : 0);
    if (platform::requestTimerResolution(1) == platform::TIMER_NOT_SUPPORTED)
        log.writeLog(1,
                     "GameManager()::startUp(): Warning!  timeBeginPeriod() cannot accept 1 msec.");

    game_over = false;
    paused = false;
    Manager::startUp();
    log.writeLog(1, "GameManager successfully started.");
    log.setEchoToTerminal(false);
    return 0;
}

void GameManager::shutDown() {
    setGameOver();
    // The recording's last state, or the replay's verdict, while the world stands.
    Replay::getInstance().end();
    LogManager& log = LogManager::getInstance();
    log.setEchoToTerminal(false);
    if (platform::releaseTimerResolution(1) == platform::TIMER_NOT_SUPPORTED)
        log.writeLog(1,
                     "GameManager()::shutDown(): Warning! timeEndPeriod() cannot accept 1 msec.");

    // The start-up order reversed.
    stopManager(PathManager::getInstance(), "Path manager stopped");
    stopManager(WorldManager::getInstance(), "World manager stopped");
    stopManager(ResourceManager::getInstance(), "Resource manager stopped");
    if (Config::getInstance().getNetworking())
        stopManager(NetworkManager::getInstance(), "Network manager stopped");
    stopManager(InputManager::getInstance(), "Input manager stopped");
    stopManager(DisplayManager::getInstance(), "Display manager stopped");
    // On the terminal given back, so a replay in it can tell its verdict too.
    Replay::getInstance().printVerdict();

    sfml_messages.reset();
    // Counts of repeats still open go before the closing banner, the last
    // lines of the log.
    log.flushRepeats(true);
    log.writeLog("****************************************************");
    log.writeLog("** Game engine stopped **");
    log.shutDown();
    Manager::shutDown();
}

bool GameManager::isValid(std::string event_type) const {
    return event_type == STEP_EVENT || event_type == AFTER_UPDATE_EVENT;
}

void GameManager::run() {
    Clock clock;
    LogManager& log = LogManager::getInstance();
    WorldManager& world = WorldManager::getInstance();
    DisplayManager& display = DisplayManager::getInstance();
    InputManager& input = InputManager::getInstance();
    const bool networking = Config::getInstance().getNetworking();
    PathManager& paths = PathManager::getInstance();
    Replay& replay = Replay::getInstance();
    ResourceManager& resources = ResourceManager::getInstance();
    log.writeLog(1, "GameManager::run(): starting game loop");
    game_over = false;
    step_count = 0;
    int adjust = 0;
    // A stop signal ends this loop, and every later one at once.
    while (!game_over && !stopSignalled() && !replay.isFinished()) {
        clock.delta();
        // Between two frames: sprite files edited since the last one.
        resources.reloadChangedSprites();
        const EventStep step(step_count);
        onEvent(&step);
        display.swapBuffers();
        input.getInput();
        if (networking) serveNetwork(frame_time);
        world.update();
        const EventAfterUpdate after_update(step_count);
        onEvent(&after_update);
        world.draw();
        replay.drawMarker();
        // Path finding gets 95 % of what is left of the frame, in whole ms.
        // A paused world's searches wait with it: one that ended would send
        // its object an event.
        const float rest = static_cast<float>(frame_time * 1000 - clock.split() - adjust);
        if (!paused) paths.cycle(static_cast<int>(rest * 0.95f / 1000));
        replay.endStep();
        if (replay.pacesFrames()) adjust = sleepRestOfFrame(clock, adjust);
        log.flushRepeats();
        step_count++;
    }
    log.writeLog(1, "GameManager::run(): end of game loop");
}

int GameManager::sleepRestOfFrame(const Clock& clock, int adjust) const {
    const int elapsed = clock.split();
    const int remaining = frame_time * 1000 - elapsed - adjust;
    if (remaining > 0) {
        const int before = clock.split();
        platform::sleepMilliseconds(remaining / 1000);
        const int after = clock.split();
        return std::max(0, after - before - remaining);
    }
    // An overrun right after an oversleep, or in the very first step, is not news.
    if (adjust == 0 && frame_time > 0 && step_count > 0)
        LogManager::getInstance().writeLog(
            "GameManager::run(): Can't keep up! frame_time %d ms, split %d ms", frame_time,
            elapsed / 1000);
    return 0;
}

void GameManager::setGameOver(bool new_game_over) {
    game_over = new_game_over;
}

bool GameManager::getGameOver() const {
    return game_over;
}

void GameManager::setPaused(bool new_paused) {
    if (new_paused == paused) return;
    paused = new_paused;
    LogManager::getInstance().writeLog(1, "GameManager::setPaused(): the game is %s.",
                                       paused ? "paused" : "going on");
    AudioHold& audio = AudioHold::getInstance();
    if (paused)
        audio.hold();
    else
        audio.release();
}

bool GameManager::isPaused() const {
    return paused;
}

bool GameManager::holds(const Object* p_o) const {
    return paused && p_o->isPausable();
}

bool GameManager::reaches(const Object* p_o) const {
    return !holds(p_o);
}

int GameManager::getFrameTime() const {
    return frame_time;
}

int GameManager::getStepCount() const {
    return step_count;
}

} // namespace zv
