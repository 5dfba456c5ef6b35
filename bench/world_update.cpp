// One WorldManager::update() with n moving HARD objects, spread thinly over
// a large world so they move and only now and then run into each other.
// Headless: only the log and the world are started.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace {

// About one object per hundred cells.
constexpr float CELLS_PER_OBJECT = 100;

float randomUnit() {
    return static_cast<float>(zv::randomValue()) / zv::RANDOM_MAX;
}

void populate(int count) {
    const float side = std::sqrt(count * CELLS_PER_OBJECT);
    zv::WorldManager::getInstance().setBoundary(zv::Box(zv::Vector(), side, side));
    for (int i = 0; i < count; i++) {
        // The world owns it; its shut-down deletes it.
        auto p_o = new zv::Object;
        p_o->setPosition(zv::Vector(randomUnit() * side, randomUnit() * side));
        p_o->setVelocity(zv::Vector(randomUnit() - 0.5f, randomUnit() - 0.5f));
    }
}

void BM_WorldUpdate(benchmark::State& state) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager& log = zv::LogManager::getInstance();
    log.setLogLevel(0);
    log.startUp();
    zv::WorldManager& world = zv::WorldManager::getInstance();
    world.startUp();
    std::srand(1);
    populate(static_cast<int>(state.range(0)));

    for (auto _ : state)
        world.update();

    world.shutDown();
    log.shutDown();
}

} // namespace

BENCHMARK(BM_WorldUpdate)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
