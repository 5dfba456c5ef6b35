#include "engine/paths/PathManager.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/paths/detail/OccupancyGrid.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"

namespace zv {

namespace {

// Mover boxes whose occupancy grids stay while no search uses them: a game
// has a few kinds of movers, searching one after the other.
constexpr std::size_t KEPT_OCCUPANCY_GRIDS = 8;

int elapsedMilliseconds(const Clock& clock) {
    return clock.split() / 1000;
}

// Hands the end of a search to its object. The handler may start another
// search, which deletes this one: p_path is not touched afterwards.
void report(PathFind* p_path, int status) {
    const EventPath event(status, p_path->getPath());
    p_path->getObject()->eventHandler(&event);
}

} // namespace

PathManager::PathManager() {
    setType("PathManager");
}

PathManager& PathManager::getInstance() {
    static PathManager instance;
    return instance;
}

int PathManager::startUp() {
    if (isStarted()) return alreadyStarted();
    min_cycle_time = GameManager::getInstance().getFrameTime() / 10;
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "PathManager::startUp(): successfully started.");
    return 0;
}

void PathManager::shutDown() {
    Manager::shutDown();
    occupancy_grids.clear();
    LogManager::getInstance().writeLog(5, "PathManager::shutDown(): successfully stopped.");
}

void PathManager::cycle(int budget) {
    if (path_list.empty()) return;
    const Clock clock;
    const int limit = std::max(min_cycle_time, budget);
    int expansions = 0;
    // Past the budget (with at_limit, at it): expansions counted, else time.
    const auto spent = [&](bool at_limit) {
        if (expansion_budget > 0) return expansions >= expansion_budget;
        const int elapsed = elapsedMilliseconds(clock);
        return at_limit ? elapsed >= limit : elapsed > limit;
    };
    // The first pass runs even when no time is left, so every search moves on
    // by at least one cell each frame; a frame time under 10 ms leaves none.
    for (bool first_pass = true; !path_list.empty(); first_pass = false) {
        if (!first_pass && spent(true)) break;
        // The size is read again each time: ended searches leave the list.
        // The one that moves into a freed place waits for the next pass.
        for (size_t index = 0; index < path_list.size(); index++) {
            PathFind* p_path = path_list[index];
            const int status = p_path->cycleOnce();
            expansions++;
            if (status != STILL_SEARCHING) {
                // Out before the object hears of it, whatever its handler does.
                removePath(p_path);
                report(p_path, status);
            }
            if (spent(false)) break;
        }
    }
    if (elapsedMilliseconds(clock) > limit)
        LogManager::getInstance().writeLog(5, "PathManager::cycle(): cycle time %d exceeded.",
                                           limit);
}

int PathManager::addPath(PathFind* p_path) {
    if (!isStarted()) return notStarted();
    if (!p_path) return -1;
    const int most = Config::getInstance().getMaxPathSearches();
    if (getPathCount() >= most) {
        LogManager::getInstance().writeLog(
            "PathManager::addPath(): Warning! %d searches under way, the most max_path_searches "
            "allows.  Search refused.",
            most);
        return -1;
    }
    path_list.push_back(p_path);
    return 0;
}

int PathManager::removePath(PathFind* p_path) {
    if (!p_path) return -1;
    const auto kept_end = std::remove(path_list.begin(), path_list.end(), p_path);
    if (kept_end == path_list.end()) return -1;
    path_list.erase(kept_end, path_list.end());
    return 0;
}

std::shared_ptr<OccupancyGrid> PathManager::occupancyFor(const Box& mover_box) {
    for (const std::shared_ptr<OccupancyGrid>& p_grid : occupancy_grids)
        if (p_grid->getMoverBox() == mover_box) return p_grid;
    // Grids no search holds any longer go when many boxes have come along.
    if (occupancy_grids.size() >= KEPT_OCCUPANCY_GRIDS)
        occupancy_grids.erase(std::remove_if(occupancy_grids.begin(), occupancy_grids.end(),
                                             [](const std::shared_ptr<OccupancyGrid>& p_grid) {
                                                 return p_grid.use_count() == 1;
                                             }),
                              occupancy_grids.end());
    occupancy_grids.push_back(std::make_shared<OccupancyGrid>(mover_box));
    return occupancy_grids.back();
}

void PathManager::forgetTarget(const Object* p_o) {
    for (PathFind* p_path : path_list)
        if (p_path->getTarget() == p_o) p_path->forgetTarget();
}

} // namespace zv
