// Path searches through walled worlds: one search across the whole 80 x 24
// grid among about 300 wall objects, ten such searches at once, and one
// search across a 400 x 200 world. Each reports expansions per millisecond
// and the frames the search takes when the path manager gets 31 ms a frame
// (95 % of the default 33 ms frame). BM_LinearOverHeap runs the plain-list
// search and the engine's side by side, alternating, and reports the median
// ratio of their times: with argument 0 the engine's search asks the world
// afresh at every expansion, with 1 it runs as in one frame of the path
// manager, reusing what it learnt about blocked cells. Headless: only the
// log, the world and the path manager are started.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/paths/PathManager.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "tests/paths/LinearSearch.h"

namespace {

// What the game loop leaves path finding at the default frame time.
constexpr int FRAME_BUDGET_MS = 31;

struct World {
    int columns;
    int rows;
    int wall_spacing; // columns between the zig-zag walls
    int segment;      // cells per wall object
    int blocks;       // single-cell blocks scattered at random
};

const World SMALL = {80, 24, 8, 1, 100};
const World LARGE = {400, 200, 20, 10, 200};

// A search that counts the cells its search expanded before it is dropped.
class Walker : public zv::Object {
  public:
    explicit Walker(zv::Vector where) {
        setPosition(where);
        setSolidness(zv::SPECTRAL);
    }
    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::PATH_EVENT && getPathFind())
            expansions += static_cast<int>(getPathFind()->getClosed().size());
        return Object::eventHandler(p_e);
    }
    long expansions = 0;
};

// Walls across the world with a gap at the bottom and the top in turn, so
// the way zig-zags, and blocks scattered between them.
void build(const World& w) {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    world.setBoundary(zv::Box(zv::Vector(), w.columns, w.rows));
    std::srand(1);
    bool gap_at_bottom = true;
    for (int x = w.wall_spacing; x < w.columns - 1; x += w.wall_spacing) {
        const int first = gap_at_bottom ? 0 : 2;
        const int last = gap_at_bottom ? w.rows - 3 : w.rows - 1;
        for (int y = first; y <= last; y += w.segment) {
            auto p_wall = new zv::Object;
            const int height = std::min(w.segment, last - y + 1);
            p_wall->setBox(zv::Box(zv::Vector(-0.5f, -0.5f), 0.99f, height - 0.01f));
            p_wall->setPosition(zv::Vector(x, y));
        }
        gap_at_bottom = !gap_at_bottom;
    }
    for (int i = 0; i < w.blocks; i++) {
        auto p_block = new zv::Object;
        p_block->setPosition(
            zv::Vector(2 + zv::randomValue() % (w.columns - 4), zv::randomValue() % w.rows));
    }
}

void startEngine() {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    zv::WorldManager::getInstance().startUp();
    zv::PathManager::getInstance().startUp();
}

void stopEngine() {
    zv::PathManager::getInstance().shutDown();
    zv::WorldManager::getInstance().shutDown();
    zv::LogManager::getInstance().shutDown();
}

// Runs `count` searches from the left edge to the right edge through the
// path manager, one frame budget at a time, for every benchmark iteration.
void runSearches(benchmark::State& state, const World& w, int count) {
    startEngine();
    build(w);
    std::vector<Walker*> walkers;
    for (int i = 0; i < count; i++)
        walkers.push_back(new Walker(zv::Vector(1, 1 + i * (w.rows - 2) / count)));
    zv::PathManager& paths = zv::PathManager::getInstance();
    long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; i++)
            walkers[i]->findPath(zv::Vector(w.columns - 2, w.rows - 2 - i * (w.rows - 2) / count));
        while (paths.getPathCount() > 0) {
            paths.cycle(FRAME_BUDGET_MS);
            frames++;
        }
    }
    long expansions = 0;
    for (const Walker* p_walker : walkers)
        expansions += p_walker->expansions;
    state.counters["expansions/ms"] =
        benchmark::Counter(static_cast<double>(expansions) / 1000, benchmark::Counter::kIsRate);
    state.counters["expansions"] =
        benchmark::Counter(static_cast<double>(expansions), benchmark::Counter::kAvgIterations);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    stopEngine();
}

void BM_Search80x24(benchmark::State& state) {
    runSearches(state, SMALL, 1);
}

void BM_TenSearches80x24(benchmark::State& state) {
    runSearches(state, SMALL, 10);
}

void BM_Search400x200(benchmark::State& state) {
    runSearches(state, LARGE, 1);
}

// Seconds that expand() takes to run a search to its end.
template <typename Expand> double timeSearch(Expand expand) {
    const auto begin = std::chrono::steady_clock::now();
    while (expand() == zv::STILL_SEARCHING) {
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_LinearOverHeap80x24(benchmark::State& state) {
    startEngine();
    build(SMALL);
    auto p_walker = new Walker(zv::Vector(1, 1));
    const zv::Cell from{1, 1};
    const zv::Cell to{SMALL.columns - 2, SMALL.rows - 2};
    const bool one_epoch = state.range(0) == 1;
    std::vector<double> ratios;
    for (auto _ : state) {
        zv::PathFind heap(p_walker, from, to);
        zv::test::paths::LinearSearch linear(p_walker, from, to, nullptr, SMALL.columns,
                                             SMALL.rows);
        const unsigned epoch = zv::PathFind::newWorldEpoch();
        const double heap_time =
            timeSearch([&] { return one_epoch ? heap.cycleOnce(epoch) : heap.cycleOnce(); });
        ratios.push_back(timeSearch([&] { return linear.cycleOnce(); }) / heap_time);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["median ratio"] = ratios[ratios.size() / 2];
    stopEngine();
}

} // namespace

BENCHMARK(BM_Search80x24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenSearches80x24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search400x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearOverHeap80x24)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
