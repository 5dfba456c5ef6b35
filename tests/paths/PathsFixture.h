#pragma once
// Shared by the path tests: a started world and path manager with a captured
// log, a grid drawn as text ('#' a HARD wall, 'S' where the walker stands,
// 'D' its destination, '.' free), and a Walker that records the path events
// it gets before the default handler takes them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Box.h"
#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/paths/PathManager.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "paths/LinearSearch.h"
#include "support/LogCapture.h"

namespace zv {
// Cells print as (x, y) in failure messages.
inline void PrintTo(const Cell& cell, std::ostream* os) {
    *os << "(" << cell.x << ", " << cell.y << ")";
}
} // namespace zv

namespace zv::test::paths {

class Walker : public Object {
  public:
    explicit Walker(Vector where = Vector(1, 1)) { setPosition(where); }

    int eventHandler(const Event* p_e) override {
        if (auto p_path = dynamic_cast<const EventPath*>(p_e)) {
            reported.push_back(this);
            statuses.push_back(p_path->getStatus());
            paths.push_back(p_path->getPath());
        }
        return Object::eventHandler(p_e);
    }

    std::vector<int> statuses;
    std::vector<Path> paths;
    // Every walker that got a path event, in order.
    inline static std::vector<Object*> reported;
};

// A HARD object filling one cell.
class Wall : public Object {
  public:
    explicit Wall(Vector where) { setPosition(where); }
};

// The cells of a path, for comparing with EXPECT_EQ.
inline std::vector<Cell> cellsOf(const Path& path) {
    std::vector<Cell> cells;
    for (const Vector& node : path.getNodes())
        cells.push_back(cellOf(node));
    return cells;
}

class PathsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Walker::reported.clear();
        world.startUp();
        paths.startUp();
        world.setBoundary(Box(Vector(0, 0), 80, 24));
    }
    void TearDown() override {
        paths.shutDown();
        world.shutDown();
    }

    // Sets the boundary to the rows' size and puts a wall on every '#';
    // remembers 'S' and 'D'.
    void draw(const std::vector<std::string>& grid_rows) {
        world.setBoundary(Box(Vector(0, 0), static_cast<float>(grid_rows[0].size()),
                              static_cast<float>(grid_rows.size())));
        for (int y = 0; y < static_cast<int>(grid_rows.size()); y++) {
            for (int x = 0; x < static_cast<int>(grid_rows[y].size()); x++) {
                const char c = grid_rows[y][x];
                if (c == '#') new Wall(Vector(x, y));
                if (c == 'S') start = Cell{x, y};
                if (c == 'D') destination = Cell{x, y};
            }
        }
    }

    // Calls cycleOnce until the search ends; returns its last answer.
    static int runToEnd(PathFind& search) {
        int status = STILL_SEARCHING;
        while (status == STILL_SEARCHING)
            status = search.cycleOnce();
        return status;
    }

    LogCapture log;
    WorldManager& world = WorldManager::getInstance();
    PathManager& paths = PathManager::getInstance();
    Cell start;
    Cell destination;
};

} // namespace zv::test::paths
