#pragma once
/// \class zv::PathManager
/// Runs the path searches under way, one expansion each in turn, in the time
/// the game loop leaves at the end of each frame (at least a tenth of the frame
/// time), and reports each search that ends to its object with an EventPath.
/// Times are in milliseconds. The searches are not owned: each belongs to its
/// object, which adds it here. A search leaves the list when it ends, when
/// its object starts another or when the object goes. Also keeps the
/// occupancy grids the searches share, one per mover box.

#include <memory>
#include <vector>

#include "engine/core/Box.h"
#include "engine/core/Manager.h"

namespace zv {

class Object;
class OccupancyGrid;
class PathFind;

class PathManager : public Manager {
  public:
    static PathManager& getInstance();

    /// Takes the least time of a cycle from the game manager's frame time.
    int startUp() override;
    /// Leaves the searches in the list: their objects still own them.
    void shutDown() override;

    /// Works on the searches for at most max(getMinCycleTime(), budget) ms,
    /// or, with an expansion budget set, for that many expansions whatever
    /// the time; every search at least one expansion. A search that ends leaves the
    /// list and is sent to its object's eventHandler as an EventPath. Called
    /// by the game loop once a frame.
    void cycle(int budget);
    /// Expansions per cycle, so that searches end at the same step on any
    /// machine (a recorded session); 0 gives cycles their time budget again.
    void setExpansionBudget(int expansions) { expansion_budget = expansions; }

    /// Appends a search (not owned); -1 if the manager is not started,
    /// p_path is null, or the max_path_searches setting's number of searches
    /// is already under way (with a log line).
    int addPath(PathFind* p_path);
    /// Removes every occurrence; -1 if p_path is null or not in the list.
    int removePath(PathFind* p_path);
    /// The object is going: no search may aim at it any longer.
    void forgetTarget(const Object* p_o);

    /// The searches under way.
    int getPathCount() const { return static_cast<int>(path_list.size()); }
    /// A tenth of the frame time, in milliseconds.
    int getMinCycleTime() const { return min_cycle_time; }
    /// The occupancy grid for movers of that box, shared with every search
    /// that asks for the same box.
    std::shared_ptr<OccupancyGrid> occupancyFor(const Box& mover_box);

    PathManager(const PathManager&) = delete;
    PathManager& operator=(const PathManager&) = delete;

  private:
    PathManager();

    std::vector<PathFind*> path_list;
    int min_cycle_time = 0;
    int expansion_budget = 0;
    std::vector<std::shared_ptr<OccupancyGrid>> occupancy_grids;
};

} // namespace zv
