#include "engine/world/WorldGeometry.h"

#include "engine/core/LogManager.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"

namespace zv {

Vector worldToView(Vector world_pos) {
    return world_pos - WorldManager::getInstance().getView().getCorner();
}

Vector viewToWorld(Vector view_pos) {
    return view_pos + WorldManager::getInstance().getView().getCorner();
}

namespace {

constexpr int BISECTION_STEPS = 7;

// The neighbours of a box in the order they are tested. Each entry is both
// the neighbour's offset in box extents and the normal it stands for, so
// the edge neighbours win over the diagonal ones and "above" over all.
const Vector NEIGHBOUR_NORMALS[] = {
    Vector(0, -1),  Vector(0, 1),  Vector(-1, 0), Vector(1, 0),
    Vector(-1, -1), Vector(1, -1), Vector(-1, 1), Vector(1, 1),
};

// The last position along the mover's step where it does not touch the
// obstacle, found by bisection over the fraction of the step; the mover's
// own position if every trial touches.
Vector lastFreePosition(const Object* p_mover, const Box& obstacle) {
    Vector start = p_mover->getPosition();
    Vector velocity = p_mover->getVelocity();
    Vector best = start;
    float fraction = 0.5f;
    float change = 1.0f;
    for (int step = 1; step <= BISECTION_STEPS; step++) {
        change *= 0.5f;
        Vector trial = start + Vector(velocity.getX() * fraction, velocity.getY() * fraction);
        if (boxesIntersect(getWorldBox(p_mover, trial), obstacle)) {
            fraction -= change;
        } else {
            best = trial;
            fraction += change;
        }
    }
    return best;
}

} // namespace

Vector getNormal(const Object* p_mover, const Object* p_other) {
    Box obstacle = getWorldBox(p_other);
    Box mover = getWorldBox(p_mover, lastFreePosition(p_mover, obstacle));
    float width = obstacle.getHorizontal();
    float height = obstacle.getVertical();
    for (Vector normal : NEIGHBOUR_NORMALS) {
        Vector offset(normal.getX() * width, normal.getY() * height);
        Box neighbour(obstacle.getCorner() + offset, width, height);
        if (boxesIntersect(mover, neighbour)) return normal;
    }
    LogManager::getInstance().writeLog(1, "getNormal(): No collision detected. Returning (0,0).");
    return Vector();
}

} // namespace zv
