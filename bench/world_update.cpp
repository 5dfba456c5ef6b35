// One WorldManager::update() with n moving HARD objects, spread thinly over
// a world large enough to hold them, so they move and only now and then run
// into each other; and the churn case, where each update also creates and
// deletes objects. Headless: only the log and the world are started.
//
// The bytes_per_object counter is the heap the world holds per object (the
// objects included): flat across sizes means memory linear in the objects.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <deque>

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace {

// About one object per hundred cells.
constexpr float CELLS_PER_OBJECT = 100;

// The churn case: of this many objects, this many are created and as many
// deleted in every update.
constexpr int CHURN_POPULATION = 20000;
constexpr int CHURN_PER_STEP = 1000;

float randomUnit() {
    return static_cast<float>(zv::randomValue()) / zv::RANDOM_MAX;
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The world owns it; its shut-down deletes it.
zv::Object* spawn(float side) {
    auto p_o = new zv::Object;
    p_o->setPosition(zv::Vector(randomUnit() * side, randomUnit() * side));
    p_o->setVelocity(zv::Vector(randomUnit() - 0.5f, randomUnit() - 0.5f));
    return p_o;
}

// A square world for count objects; its side.
float makeWorld(int count) {
    const float side = std::sqrt(count * CELLS_PER_OBJECT);
    zv::WorldManager::getInstance().setBoundary(zv::Box(zv::Vector(), side, side));
    return side;
}

// Starts the log and the world around one benchmark.
class WorldSession {
  public:
    WorldSession() {
        setenv("ZORVANE_LOG", "/dev/null", 1);
        zv::LogManager::getInstance().setLogLevel(0);
        zv::LogManager::getInstance().startUp();
        world.startUp();
        std::srand(1);
    }
    ~WorldSession() {
        world.shutDown();
        zv::LogManager::getInstance().shutDown();
    }

    zv::WorldManager& world = zv::WorldManager::getInstance();
};

void BM_WorldUpdate(benchmark::State& state) {
    WorldSession session;
    const int count = static_cast<int>(state.range(0));
    const size_t heap_before = heapInUse();
    const float side = makeWorld(count);
    for (int i = 0; i < count; i++)
        spawn(side);
    state.counters["bytes_per_object"] = static_cast<double>(heapInUse() - heap_before) / count;

    for (auto _ : state)
        session.world.update();
}

void BM_WorldChurn(benchmark::State& state) {
    WorldSession session;
    const float side = makeWorld(CHURN_POPULATION);
    // Oldest first: each step deletes the objects that have lived longest.
    std::deque<zv::Object*> living;
    for (int i = 0; i < CHURN_POPULATION; i++)
        living.push_back(spawn(side));

    for (auto _ : state) {
        for (int i = 0; i < CHURN_PER_STEP; i++) {
            session.world.markForDelete(living.front());
            living.pop_front();
            living.push_back(spawn(side));
        }
        session.world.update();
    }
}

} // namespace

BENCHMARK(BM_WorldUpdate)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldChurn)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
