// Particles at the scale the game makes them: a step (event dispatch), a
// world update and a draw with 1,000 live particles, and one SPARK_BURST at
// scale 3 (about 150 particles, what a destroyed hero sets off).
//
// Headless, a draw only finds that there is no window, so it measures the
// world's walk over the particles. The Window benchmarks draw into a real
// window and need an X display and the font at the working directory: run
// them through bench/particles.sh. Without a display they are skipped.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/DisplayManager.h"
#include "engine/effects/addParticles.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"

namespace {

constexpr int LIVE_PARTICLES = 1000;
const zv::Vector CENTRE(40, 12);

// The log (to nowhere), the display and the world, for one benchmark.
class Engine {
  public:
    explicit Engine(bool with_window) {
        setenv("ZORVANE_LOG", "/dev/null", 1);
        log.setLogLevel(0);
        log.startUp();
        zv::Config::getInstance().reset();
        zv::Config::getInstance().loadConfig(with_window ? "window_title:particles,"
                                                         : "headless:true,");
        if (with_window && !zv::platform::displayAvailable()) return;
        if (display.startUp() != 0) return;
        if (display.getWindow()) display.getWindow()->setVerticalSyncEnabled(false);
        world.startUp();
        // Everything on screen, and a world too large to leave.
        world.setView(zv::Box(zv::Vector(), 80, 24));
        world.setBoundary(zv::Box(zv::Vector(-1e6f, -1e6f), 2e6f, 2e6f));
        std::srand(1);
        started = true;
    }
    ~Engine() {
        world.shutDown();
        display.shutDown();
        log.shutDown();
        zv::Config::getInstance().reset();
    }

    bool isStarted() const { return started; }

    // Particles that live for the whole benchmark, spread over the screen
    // and drifting in random directions.
    void populate() const {
        zv::addParticles(LIVE_PARTICLES, 0, CENTRE, 20, zv::Vector(), 0, 4, 2, 0.05f, 0.05f,
                         INT_MAX, 0, 255, 0, 255, 128, 0, 60, zv::PARTICLE);
    }

    zv::LogManager& log = zv::LogManager::getInstance();
    zv::DisplayManager& display = zv::DisplayManager::getInstance();
    zv::WorldManager& world = zv::WorldManager::getInstance();

  private:
    bool started = false;
};

void BM_ParticleStepEvent(benchmark::State& state) {
    Engine engine(false);
    engine.populate();
    int step_count = 0;
    for (auto _ : state) {
        const zv::EventStep step(++step_count);
        benchmark::DoNotOptimize(zv::GameManager::getInstance().onEvent(&step));
    }
}

void BM_ParticleWorldUpdate(benchmark::State& state) {
    Engine engine(false);
    engine.populate();
    for (auto _ : state)
        engine.world.update();
}

void BM_ParticleDrawHeadless(benchmark::State& state) {
    Engine engine(false);
    engine.populate();
    for (auto _ : state)
        engine.world.draw();
}

void BM_SparkBurstScale3(benchmark::State& state) {
    Engine engine(false);
    for (auto _ : state) {
        zv::addParticles(zv::SPARK_BURST, CENTRE, 3, zv::RED);
        state.PauseTiming();
        for (zv::Object* p_o : engine.world.getAllObjects())
            engine.world.markForDelete(p_o);
        engine.world.update();
        state.ResumeTiming();
    }
}

// One frame on a real window: draw, show, clear. With no particles it is
// the frame's fixed cost, which the 1,000-particle frame adds to.
void BM_WindowFrame(benchmark::State& state) {
    Engine engine(true);
    if (!engine.isStarted()) {
        state.SkipWithError("no X display: run bench/particles.sh");
        return;
    }
    if (state.range(0) > 0) engine.populate();
    for (auto _ : state) {
        engine.world.draw();
        engine.display.swapBuffers();
    }
}

} // namespace

BENCHMARK(BM_ParticleStepEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleWorldUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleDrawHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparkBurstScale3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(LIVE_PARTICLES)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
