// What recording costs and what a recording weighs, on the real game
// headless at frame time 0, driven by restless scripted hands.
//
// Sessions of scripted play run with recording off and on in alternating
// rounds (random interleaving); the cost of recording is the difference of
// their median times per step, set against the median step without it.
// Then five minutes of play at the default 33 ms a step (9,090 steps) are
// recorded once: the file's size, and the time to replay it headless. The
// game replays that file as well (zorvane-game --replay FILE --headless).
// Run from the project root, where the sprites and sounds are.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/GameManager.h"
#include "engine/display/InputManager.h"
#include "engine/effects/SplashScreen.h"
#include "engine/replay/Replay.h"
#include "game/GameStart.h"
#include "game/loadResources.h"

namespace {

constexpr int SESSION_STEPS = 3000;
constexpr int FIVE_MINUTES = 5 * 60 * 1000 / 33;
const std::string RECORDING = "/tmp/zorvane-bench-replay.zvr";

// A player's hands, read as device input once a step: A or D held for a
// while, clicks, P now and then. Its own generator, fixedly seeded.
class RestlessHands {
  public:
    explicit RestlessHands(int new_budget) : budget(new_budget) {}

    void operator()(zv::InputSink& input) {
        if (++steps >= budget) zv::GameManager::getInstance().setGameOver();
        if (generator() % 40 == 0) held = HELD_CHOICES[generator() % 3];
        if (held != zv::Keyboard::UNDEFINED_KEY) input.deliverKey(held, zv::KEY_HELD);
        if (generator() % 4 == 0) input.deliverMouse(zv::CLICKED, zv::Mouse::LEFT, {40, 12});
        if (generator() % 20 == 0) input.deliverKey(zv::Keyboard::P, zv::KEY_PRESSED);
    }
    bool isDone() const { return steps >= budget; }

  private:
    static constexpr zv::Keyboard::Key HELD_CHOICES[] = {zv::Keyboard::UNDEFINED_KEY,
                                                         zv::Keyboard::A, zv::Keyboard::D};
    int budget;
    int steps = 0;
    zv::Keyboard::Key held = zv::Keyboard::UNDEFINED_KEY;
    std::mt19937 generator{7};
};

// One program's life of play for steps steps, as the game's main() runs
// it; its wall time in seconds.
double playSession(int steps) {
    zv::GameManager& game_manager = zv::GameManager::getInstance();
    if (game_manager.startUp() != 0) std::abort();
    RestlessHands hands(steps);
    zv::InputManager::getInstance().setHeadlessReader(
        [&hands](zv::InputSink& input) { hands(input); });
    const auto start = std::chrono::steady_clock::now();
    zv::splash();
    loadResources();
    new GameStart;
    // An enemy past the bottom ends a loop: carry on in a fresh one.
    while (!hands.isDone() && !zv::Replay::getInstance().isFinished())
        game_manager.run();
    const std::chrono::duration<double> used = std::chrono::steady_clock::now() - start;
    game_manager.shutDown();
    zv::InputManager::getInstance().setHeadlessReader(nullptr);
    return used.count();
}

std::vector<double> seconds_per_step[2];

void BM_Session(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    for (auto _ : state) {
        if (recording) zv::Replay::getInstance().record(RECORDING, "Starfall");
        const double used = playSession(SESSION_STEPS);
        state.SetIterationTime(used);
        seconds_per_step[recording].push_back(used / SESSION_STEPS);
    }
}
BENCHMARK(BM_Session)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void setEnvironment(const char* variable, const char* contents) {
    char path[] = "/tmp/zorvane-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, contents, std::char_traits<char>::length(contents)) < 0) std::abort();
    close(fd);
    setenv(variable, path, 1);
}

} // namespace

int main(int argc, char** argv) {
    setEnvironment("ZORVANE_CONFIG", "headless:true,frame_time:0,random_seed:5,");
    setEnvironment("ZORVANE_LOG", "");
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave);
    int arg_count = static_cast<int>(args.size());
    benchmark::Initialize(&arg_count, args.data());
    benchmark::RunSpecifiedBenchmarks();

    // A filter may have left out one of the two.
    if (seconds_per_step[0].empty() || seconds_per_step[1].empty()) return 0;
    const double plain = median(seconds_per_step[0]);
    const double recorded = median(seconds_per_step[1]);
    std::printf("\ngame_replay: medians of %zu sessions of %d steps each\n",
                seconds_per_step[0].size(), SESSION_STEPS);
    std::printf("  step without recording  %8.2f us\n", plain * 1e6);
    std::printf("  step while recording    %8.2f us\n", recorded * 1e6);
    std::printf("  recording's cost        %8.2f us a step, %.3f of the step's own\n",
                (recorded - plain) * 1e6, (recorded - plain) / plain);

    zv::Replay& replay = zv::Replay::getInstance();
    replay.record(RECORDING, "Starfall");
    playSession(FIVE_MINUTES);
    struct stat file {};
    stat(RECORDING.c_str(), &file);
    if (replay.play(RECORDING, "Starfall", true) != 0) return 1;
    const double replay_seconds = playSession(FIVE_MINUTES);
    std::printf("  five minutes of play    %d steps, %lld bytes recorded, replayed headless "
                "in %.2f s (exit code %d)\n",
                FIVE_MINUTES, static_cast<long long>(file.st_size), replay_seconds,
                replay.getExitCode());
    std::printf("  the recording stays in %s: time the game replaying it with\n"
                "  zorvane-game --replay %s --headless\n",
                RECORDING.c_str(), RECORDING.c_str());
    return 0;
}
