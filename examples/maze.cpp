// Path finding: an object finds its way through a maze of walls to the cell
// you click.
//
// Every '#' is a HARD object. The walker '@' starts out for the far corner
// of the maze at once; a left click on a free cell sends it there instead.
// findPath() starts a search; the path manager works on it in the time left
// at the end of each frame, and when a way is found the walker's default
// event handler takes the path and follows it. What happens is written to the
// log, zorvane.log.

#include <cmath>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/EventMouse.h"
#include "engine/paths/EventPath.h"
#include "engine/world/Object.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/WorldManager.h"
#include "examples/DemoEnd.h"

namespace {

// One character per cell: '#' a wall, '.' free.
const char* const MAZE[] = {
    "###############################################################################",
    "#.#.........#.............#...#.....#.......#...#.....#...............#.......#",
    "#.###.#.#####.#######.#.#.#.#.###.#.###.###.#.#.#.#.#.#.#########.###.#######.#",
    "#...#.#.............#...#.#.#.....#...#...#...#...#.#.#...#.......#.#.......#.#",
    "###.#.#############.#.###.#.#########.#.#.###.#####.#.###.#.#######.#######.#.#",
    "#.#.#.#...#.......#.#.#...#...#.......#.#...#...#...#.#.#.#.#.....#.......#...#",
    "#.#.###.#.#.#####.#.#.#.#####.#.#########.#.###.#.###.#.#.#.#####.#.#####.###.#",
    "#.#.....#...#.....#.#.#.......#.#.......#.#...#.#.#.....#.#.....#.#.....#.#...#",
    "#.###########.#######.#########.#.#.###.###.#.#.#.#####.#.#####.#.#####.#.#.#.#",
    "#.#.....#...#...#.....#...#...#.#.#.#.......#.#.#...#...#.#...#.#.......#...#.#",
    "#.#.#.#.#.#.###.#.#####.###.#.#.###.#########.#.###.#####.#.#.#.#.###.#######.#",
    "#...#.#.#.#...#...#...#.....#...#...#...#.....#...#.........#.#.....#.......#.#",
    "#.###.###.#.#######.#.#.#########.#.#.#.###.#####.#.###############.#######.#.#",
    "#...#.....#.........#...#.......#.....#...#.....#.#.....#...........#.....#...#",
    "#############.#####.#####.#######.#######.#####.#.###.###.#############.#.###.#",
    "#...#.........#...#.#.#.......#...#.....#.....#...#.#.#...#.#.....#.....#...#.#",
    "#.#.#.###.#####.#.#.#.#.#####.#.#####.#######.#.###.#.#.###.#.###.#.#.#######.#",
    "#.#.#.#...#...#.#.#.#.#.....#.....#...#.......#...#...#.#.....#...#.#...#.....#",
    "#.#.#.#####.#.#.#.#.#.#.#########.#.#.#.#########.#####.###.###.###.###.#.#####",
    "#.#...#.....#...#.#.#...#.....#.....#.#.#...#...#.#...#...#.#.#...#.#.#...#...#",
    "#.#####.#########.#.#####.###.#########.#.#.#.#.#.#.#.###.#.#.###.#.#.#####.#.#",
    "#...............#.........#.............#.#...#.....#.....#.....#...........#.#",
    "###############################################################################",
};
constexpr int MAZE_ROWS = sizeof MAZE / sizeof MAZE[0];

const zv::Vector START(1, 1);
const zv::Vector FIRST_GOAL(77, 21);
// Cells per step along the path.
constexpr float WALK_SPEED = 1;

class Wall : public zv::Object {
  public:
    explicit Wall(zv::Vector where) {
        setType("Wall");
        setPosition(where); // HARD, one cell: the defaults
    }
    int draw() override {
        return zv::DisplayManager::getInstance().drawCh(getPosition(), '#', zv::BLUE);
    }
};

class Walker : public zv::Object {
  public:
    Walker() {
        setType("Walker");
        setPosition(START);
        // The path already goes round the walls. A diagonal step past a wall
        // corner would graze it, and a HARD walker would be stopped there.
        setSolidness(zv::SPECTRAL);
        registerInterest(zv::MOUSE_EVENT);
        registerInterest(zv::STEP_EVENT);
        headFor(FIRST_GOAL);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::MOUSE_EVENT) {
            click(static_cast<const zv::EventMouse*>(p_e));
            return 1;
        }
        if (p_e->getType() == zv::STEP_EVENT) {
            checkArrival();
            return 1;
        }
        if (p_e->getType() == zv::PATH_EVENT) reportSearch(static_cast<const zv::EventPath*>(p_e));
        // The default handler takes a path found and follows it.
        return Object::eventHandler(p_e);
    }

    int draw() override {
        zv::DisplayManager& display = zv::DisplayManager::getInstance();
        display.drawCh(goal, 'X', zv::RED);
        return display.drawCh(getPosition(), '@', zv::YELLOW);
    }

  private:
    void headFor(zv::Vector new_goal) {
        goal = new_goal;
        zv::LogManager::getInstance().writeLog("Walker looks for a way to (%.0f, %.0f)",
                                               goal.getX(), goal.getY());
        findPath(goal);
    }

    void click(const zv::EventMouse* p_mouse) {
        if (p_mouse->getMouseAction() != zv::CLICKED ||
            p_mouse->getMouseButton() != zv::Mouse::LEFT)
            return;
        // The mouse is in view cells; the cell under it is the whole part.
        const zv::Vector world = zv::viewToWorld(p_mouse->getMousePosition());
        const zv::Vector cell(std::floor(world.getX()), std::floor(world.getY()));
        // A wall's own cell is where a search could end, but not where a
        // walker can stand.
        if (!zv::WorldManager::getInstance().getCollisions(this, cell).isEmpty()) return;
        headFor(cell);
    }

    void reportSearch(const zv::EventPath* p_path) {
        zv::LogManager& log = zv::LogManager::getInstance();
        if (p_path->getStatus() != zv::PATH_FOUND) {
            log.writeLog("Walker finds no way to (%.0f, %.0f)", goal.getX(), goal.getY());
            return;
        }
        log.writeLog("Walker found a way of %d cells", p_path->getPath().getNodeCount());
        // Following a path steers; the speed is the walker's own.
        setVelocity(zv::Vector(WALK_SPEED, 0));
        walking = true;
    }

    // Path following stops the walker on the last cell of its path.
    void checkArrival() {
        if (!walking || getFollowPath()) return;
        walking = false;
        if (getPosition() == goal)
            zv::LogManager::getInstance().writeLog("Walker arrived at (%.0f, %.0f)", goal.getX(),
                                                   goal.getY());
    }

    zv::Vector goal;
    bool walking = false;
};

} // namespace

int main() {
    zv::GameManager& game = zv::GameManager::getInstance();
    if (game.startUp() != 0) {
        game.shutDown();
        return 1;
    }
    // The world owns what we create.
    for (int y = 0; y < MAZE_ROWS; y++)
        for (int x = 0; MAZE[y][x] != '\0'; x++)
            if (MAZE[y][x] == '#') new Wall(zv::Vector(x, y));
    new Walker;
    // A demo: it ends by itself after 1800 steps (a minute), or on Q.
    new DemoEnd(1800);
    game.run();
    game.shutDown();
    return 0;
}
