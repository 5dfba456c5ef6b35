// Path searches through walled worlds: one search across the whole 80 x 24
// grid among about 300 wall objects, ten such searches at once, and one
// search across a 400 x 200 world. Each reports expansions per millisecond
// and the frames the search takes when the path manager gets 31 ms a frame
// (95 % of the default 33 ms frame). BM_LinearOverHeap runs the plain-list
// search and the engine's side by side, alternating, and reports the median
// ratio of their times.
//
// BM_Anchors runs the engine's PathFind, libtcod's A* and a textbook A* on a
// bool grid side by side on the same grid, in alternating rounds, and
// reports the median time of each and the ratios; all three use the same
// cost model (straight 1, diagonal sqrt 2, no squeezing between two blocked
// cells, straight-line estimate) and must find paths of the same cost. The
// engine runs warm (the world unchanged since the last search, so its
// occupancy grid is built) and cold (a solid object moved before every
// search, so it builds its occupancy tiles again).
//
// BM_Crowd400x200 runs 10,000 searches at once and BM_ShortSearch2048 one
// short search on a 2048 x 2048 world; both report time and memory (the
// searches' own bytes at their peak, and the growth of the resident set).
// Headless: only the log, the world and the path manager are started.

#include <benchmark/benchmark.h>

#include <libtcod/path.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/paths/PathManager.h"
#include "engine/text/Config.h"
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

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_LinearOverHeap80x24(benchmark::State& state) {
    startEngine();
    build(SMALL);
    auto p_walker = new Walker(zv::Vector(1, 1));
    const zv::Cell from{1, 1};
    const zv::Cell to{SMALL.columns - 2, SMALL.rows - 2};
    std::vector<double> ratios;
    for (auto _ : state) {
        zv::PathFind heap(p_walker, from, to);
        zv::test::paths::LinearSearch linear(p_walker, from, to, nullptr, SMALL.columns,
                                             SMALL.rows);
        const double heap_time = timeSearch([&] { return heap.cycleOnce(); });
        ratios.push_back(timeSearch([&] { return linear.cycleOnce(); }) / heap_time);
    }
    state.counters["median ratio"] = median(ratios);
    stopEngine();
}

// ---- Side by side with libtcod and a textbook A* ----

const float SQRT2 = std::sqrt(2.0f);

// Which cells block a one-cell mover, row by row.
struct Grid {
    int columns = 0;
    int rows = 0;
    std::vector<char> blocked;

    bool isBlocked(int x, int y) const { return blocked[y * columns + x] != 0; }
    bool inGrid(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }
    // A step that is allowed: onto a free cell, never between two blocked
    // sides.
    bool canStep(int x, int y, int dx, int dy) const {
        if (!inGrid(x + dx, y + dy) || isBlocked(x + dx, y + dy)) return false;
        return dx == 0 || dy == 0 || !isBlocked(x + dx, y) || !isBlocked(x, y + dy);
    }
};

// Asks the engine's world what blocks a one-cell mover on each cell.
Grid gridOfWorld(const zv::Object* p_mover, int columns, int rows) {
    Grid grid{columns, rows, std::vector<char>(columns * rows, 0)};
    zv::WorldManager& world = zv::WorldManager::getInstance();
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++)
            for (const zv::Object* p_o : world.getCollisions(p_mover, zv::Vector(x, y)))
                if (p_o->getSolidness() == zv::HARD) grid.blocked[y * columns + x] = 1;
    return grid;
}

// The cost of a way through cells, summed as every search sums it.
float wayCost(const std::vector<std::array<int, 2>>& cells) {
    float cost = 0;
    for (size_t i = 1; i < cells.size(); i++) {
        const bool diagonal = cells[i][0] != cells[i - 1][0] && cells[i][1] != cells[i - 1][1];
        cost += diagonal ? SQRT2 : 1.0f;
    }
    return cost;
}

// A* as textbooks write it: arrays over the whole grid, a binary heap with
// stale entries skipped. The cost of the way found, or -1.
float textbookSearch(const Grid& grid, int x0, int y0, int x1, int y1) {
    const int cells = grid.columns * grid.rows;
    std::vector<float> g(cells, INFINITY);
    std::vector<int> parent(cells, -1);
    std::vector<char> closed(cells, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int goal = y1 * grid.columns + x1;
    g[y0 * grid.columns + x0] = 0;
    open.push({0, y0 * grid.columns + x0});
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        if (closed[current]) continue;
        closed[current] = 1;
        if (current == goal) break;
        const int x = current % grid.columns;
        const int y = current / grid.columns;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                if ((dx == 0 && dy == 0) || !grid.canStep(x, y, dx, dy)) continue;
                const int next = current + dy * grid.columns + dx;
                const float tentative = g[current] + (dx != 0 && dy != 0 ? SQRT2 : 1.0f);
                if (closed[next] || tentative >= g[next]) continue;
                g[next] = tentative;
                parent[next] = current;
                const float ex = static_cast<float>(x + dx - x1);
                const float ey = static_cast<float>(y + dy - y1);
                open.push({tentative + std::sqrt(ex * ex + ey * ey), next});
            }
        }
    }
    if (!closed[goal]) return -1;
    std::vector<std::array<int, 2>> way;
    for (int cell = goal; cell != -1; cell = parent[cell])
        way.push_back({cell % grid.columns, cell / grid.columns});
    return wayCost(way);
}

// libtcod's step cost: 0 forbids the step, and libtcod multiplies diagonal
// steps by the diagonal cost it was made with.
float tcodStepCost(int x_from, int y_from, int x_to, int y_to, void* p_grid) {
    return static_cast<const Grid*>(p_grid)->canStep(x_from, y_from, x_to - x_from, y_to - y_from)
               ? 1.0f
               : 0.0f;
}

float tcodSearch(TCOD_path_t path, int x0, int y0, int x1, int y1) {
    if (!TCOD_path_compute(path, x0, y0, x1, y1)) return -1;
    std::vector<std::array<int, 2>> way{{x0, y0}};
    for (int i = 0; i < TCOD_path_size(path); i++) {
        int x, y;
        TCOD_path_get(path, i, &x, &y);
        way.push_back({x, y});
    }
    return wayCost(way);
}

float engineSearch(zv::Object* p_walker, int x0, int y0, int x1, int y1) {
    zv::PathFind search(p_walker, zv::Cell{x0, y0}, zv::Cell{x1, y1});
    while (search.cycleOnce() == zv::STILL_SEARCHING) {
    }
    std::vector<std::array<int, 2>> way;
    const zv::Path path = search.getPath();
    for (const zv::Vector& node : path.getNodes())
        way.push_back({zv::cellOf(node).x, zv::cellOf(node).y});
    return search.getStatus() == zv::PATH_FOUND ? wayCost(way) : -1;
}

// Single-cell blocks on a share of the cells, start and goal corners kept
// free.
void buildRandom(int columns, int rows, int percent_blocked) {
    zv::WorldManager& world = zv::WorldManager::getInstance();
    world.setBoundary(zv::Box(zv::Vector(), columns, rows));
    std::srand(1);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            const bool corner = (x <= 2 && y <= 2) || (x >= columns - 3 && y >= rows - 3);
            if (!corner && zv::randomValue() % 100 < percent_blocked)
                (new zv::Object)->setPosition(zv::Vector(x, y));
        }
}

// Argument 0: 80 x 24 with the zig-zag walls; 1: 400 x 200 with 15 % of the
// cells blocked.
void BM_Anchors(benchmark::State& state) {
    startEngine();
    const bool large = state.range(0) == 1;
    const int columns = large ? 400 : SMALL.columns;
    const int rows = large ? 200 : SMALL.rows;
    large ? buildRandom(columns, rows, 15) : build(SMALL);
    auto p_walker = new Walker(zv::Vector(1, 1));
    // Moved before each cold search: a solid object outside the grid.
    auto p_mover = new zv::Object;
    p_mover->setPosition(zv::Vector(-10, -10));
    Grid grid = gridOfWorld(p_walker, columns, rows);
    long blocked_cells = 0;
    for (char cell : grid.blocked)
        blocked_cells += cell;
    TCOD_path_t tcod = TCOD_path_new_using_function(columns, rows, tcodStepCost, &grid, SQRT2);
    const int x0 = 1, y0 = 1, x1 = columns - 2, y1 = rows - 2;

    enum { ENGINE, ENGINE_COLD, TCOD, TEXTBOOK, KINDS };
    std::vector<double> times[KINDS];
    float costs[KINDS] = {};
    auto timeOne = [&](int kind) {
        if (kind == ENGINE_COLD) p_mover->setPosition(p_mover->getPosition() + zv::Vector(0, -1));
        const auto begin = std::chrono::steady_clock::now();
        if (kind == ENGINE || kind == ENGINE_COLD)
            costs[kind] = engineSearch(p_walker, x0, y0, x1, y1);
        if (kind == TCOD) costs[kind] = tcodSearch(tcod, x0, y0, x1, y1);
        if (kind == TEXTBOOK) costs[kind] = textbookSearch(grid, x0, y0, x1, y1);
        times[kind].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
    };
    int round = 0;
    for (auto _ : state) {
        // Each kind goes first in turn.
        for (int i = 0; i < KINDS; i++)
            timeOne((round + i) % KINDS);
        round++;
    }
    for (int kind = 1; kind < KINDS; kind++)
        if (std::fabs(costs[kind] - costs[ENGINE]) > 1e-3f) {
            state.SkipWithError("the searches found ways of different costs");
            break;
        }
    const double engine = median(times[ENGINE]);
    state.counters["blocked"] = static_cast<double>(blocked_cells);
    state.counters["cost"] = costs[ENGINE];
    state.counters["engine ms"] = engine;
    state.counters["cold ms"] = median(times[ENGINE_COLD]);
    state.counters["libtcod ms"] = median(times[TCOD]);
    state.counters["textbook ms"] = median(times[TEXTBOOK]);
    state.counters["engine/libtcod"] = engine / median(times[TCOD]);
    state.counters["engine/textbook"] = engine / median(times[TEXTBOOK]);
    TCOD_path_delete(tcod);
    stopEngine();
}

// ---- Memory ----

// A line of /proc/self/status in kilobytes, such as "VmRSS".
long statusKilobytes(const char* field) {
    std::FILE* p_file = std::fopen("/proc/self/status", "r");
    if (!p_file) return 0;
    char line[256];
    long kilobytes = 0;
    const std::string prefix = std::string(field) + ":";
    while (std::fgets(line, sizeof line, p_file))
        if (prefix.compare(0, prefix.size(), line, prefix.size()) == 0)
            kilobytes = std::atol(line + prefix.size());
    std::fclose(p_file);
    return kilobytes;
}

// Runs the path manager a frame budget at a time until every search has
// ended; reports the searches' bytes and the resident set at their peak.
void runToEnd(benchmark::State& state, const std::vector<Walker*>& walkers, long rss_before) {
    zv::PathManager& paths = zv::PathManager::getInstance();
    std::size_t peak_bytes = 0;
    long peak_rss = 0;
    long frames = 0;
    while (paths.getPathCount() > 0) {
        std::size_t bytes = 0;
        for (const Walker* p_walker : walkers)
            if (p_walker->getPathFind()) bytes += p_walker->getPathFind()->getBytes();
        peak_bytes = std::max(peak_bytes, bytes);
        peak_rss = std::max(peak_rss, statusKilobytes("VmRSS"));
        paths.cycle(FRAME_BUDGET_MS);
        frames++;
    }
    state.counters["search KB"] = static_cast<double>(peak_bytes) / 1e3;
    state.counters["RSS growth KB"] = static_cast<double>(peak_rss - rss_before);
    state.counters["frames"] = static_cast<double>(frames);
}

// 10,000 walkers on 400 x 200 (15 % blocked), each searching for a cell up
// to 20 cells away, all at once. The time runs from the first findPath to
// the end of the last search.
void BM_Crowd400x200(benchmark::State& state) {
    constexpr int COUNT = 10000;
    constexpr int REACH = 20;
    startEngine();
    zv::Config::getInstance().loadConfig("max_path_searches:10000,");
    buildRandom(400, 200, 15);
    for (auto _ : state) {
        std::srand(2);
        std::vector<Walker*> walkers;
        for (int i = 0; i < COUNT; i++)
            walkers.push_back(
                new Walker(zv::Vector(zv::randomValue() % 400, zv::randomValue() % 200)));
        const long rss_before = statusKilobytes("VmRSS");
        const auto begin = std::chrono::steady_clock::now();
        for (Walker* p_walker : walkers) {
            const zv::Vector offset(zv::randomValue() % (2 * REACH + 1) - REACH,
                                    zv::randomValue() % (2 * REACH + 1) - REACH);
            const zv::Vector goal = p_walker->getPosition() + offset;
            p_walker->findPath(zv::Vector(std::clamp(goal.getX(), 0.0f, 399.0f),
                                          std::clamp(goal.getY(), 0.0f, 199.0f)));
        }
        runToEnd(state, walkers, rss_before);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        long expansions = 0;
        for (Walker* p_walker : walkers) {
            expansions += p_walker->expansions;
            zv::WorldManager::getInstance().markForDelete(p_walker);
        }
        zv::WorldManager::getInstance().update();
        state.counters["expansions"] = static_cast<double>(expansions);
    }
    zv::Config::getInstance().reset();
    stopEngine();
}

// One search for a cell two steps away on a 2048 x 2048 world: the time of
// findPath and the frames to its end, and the bytes the search holds at
// its peak, looked at after every expansion.
void BM_ShortSearch2048(benchmark::State& state) {
    startEngine();
    zv::WorldManager::getInstance().setBoundary(zv::Box(zv::Vector(), 2048, 2048));
    auto p_walker = new Walker(zv::Vector(1000, 1000));
    zv::PathManager& paths = zv::PathManager::getInstance();
    for (auto _ : state) {
        p_walker->findPath(zv::Vector(1002, 1001));
        while (paths.getPathCount() > 0)
            paths.cycle(FRAME_BUDGET_MS);
    }
    zv::PathFind search(p_walker, zv::Cell{1000, 1000}, zv::Cell{1002, 1001});
    std::size_t peak_bytes = 0;
    int expansions = 0;
    for (int status = zv::STILL_SEARCHING; status == zv::STILL_SEARCHING; expansions++) {
        status = search.cycleOnce();
        peak_bytes = std::max(peak_bytes, search.getBytes());
    }
    state.counters["search bytes"] = static_cast<double>(peak_bytes);
    state.counters["expansions"] = expansions;
    stopEngine();
}

} // namespace

BENCHMARK(BM_Search80x24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenSearches80x24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search400x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearOverHeap80x24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchors)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd400x200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ShortSearch2048)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
