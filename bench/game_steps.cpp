// Steps per second of the whole game, headless at frame time 0: a scripted
// player starts games, moves, fires and gives up at random for 20,000 steps,
// so the figure covers full formations, bullets, game-over screens and
// restarts. One step at the default frame time has 33 ms; this shows how
// little of it the game's logic takes. Run from the project root, where the
// sprites and sounds are.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <unistd.h>

#include "engine/core/GameManager.h"
#include "game/GameStart.h"
#include "game/loadResources.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

constexpr int STEPS = 20000;

// A file under /tmp holding contents; its name goes into the environment variable.
std::string temporaryFile(const char* variable, const std::string& contents) {
    char path[] = "/tmp/zorvane-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    if (write(fd, contents.data(), contents.size()) < 0) std::perror("write");
    close(fd);
    setenv(variable, path, 1);
    return path;
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main() {
    const std::string config_path =
        temporaryFile("ZORVANE_CONFIG", "headless:true,\nframe_time:0,\nrandom_seed:5,\n");
    const std::string log_path = temporaryFile("ZORVANE_LOG", "");
    zv::GameManager& game_manager = zv::GameManager::getInstance();
    if (game_manager.startUp() != 0) {
        std::fprintf(stderr, "game_steps: the engine did not start\n");
        return 1;
    }
    loadResources();
    new GameStart; // the world owns it, and the player
    auto* p_player = new zv::test::ScriptedPlayer(STEPS);

    const double wall_start = wallSeconds();
    const double cpu_start = cpuSeconds();
    // An enemy passing the bottom or Q on the start screen ends a loop;
    // carry on in a fresh one until every step has run.
    while (!p_player->isDone())
        game_manager.run();
    const double wall_used = wallSeconds() - wall_start;
    const double cpu_used = cpuSeconds() - cpu_start;

    std::printf("game_steps: %d steps of scripted play, headless, frame time 0\n", STEPS);
    std::printf("  %.0f steps per second (%.1f us per step, %.2f s CPU over %.2f s)\n",
                STEPS / wall_used, wall_used * 1e6 / STEPS, cpu_used, wall_used);

    game_manager.shutDown();
    std::remove(config_path.c_str());
    std::remove(log_path.c_str());
    return 0;
}
