#include "engine/world/WorldManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventAfterUpdate.h"
#include "engine/core/EventCollision.h"
#include "engine/core/EventOut.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/world/Object.h"
#include "engine/world/ObjectListIterator.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/detail/SceneGraph.h"

namespace zv {

namespace {

const Object* firstHard(const ObjectList& objects) {
    for (const Object* p_o : objects)
        if (p_o->getSolidness() == HARD) return p_o;
    return nullptr;
}

// HARD stops HARD; SOFT stops only a mover that refuses soft ground.
bool blocks(const Object* p_mover, const Object* p_other) {
    if (p_mover->getSolidness() == HARD && p_other->getSolidness() == HARD) return true;
    return p_mover->getNoSoft() && p_other->getSolidness() == SOFT;
}

// One axis of view following: the centre moves only as far as it takes to
// keep the position inside the slack band around it.
float followAxis(float centre, float half_band, float position) {
    if (position < centre - half_band) return position + half_band;
    if (position > centre + half_band) return position - half_band;
    return centre;
}

// One axis of the view's corner: centred on the position, then kept inside
// the boundary (measured from 0), far edge first so a view larger than the
// boundary rests at 0.
float clampedCorner(float centre, float view_extent, float boundary_extent) {
    float corner = centre - view_extent / 2;
    if (corner + view_extent > boundary_extent) corner = boundary_extent - view_extent;
    return std::max(corner, 0.0f);
}

// Objects are drawn when their box meets the view. Objects on the view (view
// objects, texts placed there) stand in view coordinates, so the view box
// says nothing about them: they are always drawn.
bool isDrawn(const Object* p_o, const Box& view) {
    return boxesIntersect(getWorldBox(p_o), view) || p_o->isOnView();
}

} // namespace

WorldManager::WorldManager() : p_scene_graph(std::make_unique<SceneGraph>()) {
    setType("WorldManager");
}

WorldManager::~WorldManager() = default;

WorldManager& WorldManager::getInstance() {
    static WorldManager instance;
    return instance;
}

int WorldManager::startUp() {
    if (isStarted()) return alreadyStarted();
    forgetDeletions();
    boundary = Box();
    view = Box();
    view_slack = Vector();
    p_view_following = nullptr;
    if (p_scene_graph->startUp() == -1) {
        LogManager::getInstance().writeLog(
            "WorldManager::startUp(): Error! Unable to startup Scenegraph");
        return -1;
    }
    Manager::startUp();
    LogManager::getInstance().writeLog(5, "WorldManager::startUp(): successfully started.");
    return 0;
}

void WorldManager::shutDown() {
    if (!isStarted()) {
        Manager::shutDown(); // its "not started" warning, like every manager
        return;
    }
    Manager::shutDown();
    // Each destructor takes its object out of the scene graph.
    for (Object* p_o : getAllObjects(true))
        delete p_o;
    // Marked objects went with the rest: forget them, or a later update
    // would delete them again.
    forgetDeletions();
    p_scene_graph->shutDown();
    LogManager::getInstance().writeLog(5, "WorldManager::shutDown(): Successfully stopped.");
}

bool WorldManager::isValid(std::string event_type) const {
    if (event_type == "zv-keyboard" || event_type == "zv-mouse" || event_type == STEP_EVENT ||
        event_type == AFTER_UPDATE_EVENT) {
        LogManager::getInstance().writeLog(
            "WorldManager::isValid(): WorldManager does not handle %s", event_type.c_str());
        return false;
    }
    if (event_type == OUT_EVENT || event_type == COLLISION_EVENT) {
        LogManager::getInstance().writeLog(
            "WorldManager::isValid(): Event %s handled automatically.", event_type.c_str());
        return false;
    }
    return true;
}

int WorldManager::insertObject(Object* p_o) {
    if (!isStarted()) {
        LogManager& log = LogManager::getInstance();
        log.writeLog(2, "WorldManager::insertObject(): Warning! Not adding Object %d",
                     p_o->getId());
        log.writeLog(2, "                              because WorldManager not started.");
        return -1;
    }
    return p_scene_graph->insertObject(p_o);
}

int WorldManager::removeObject(Object* p_o) {
    // The object leaves for good: the view must not follow a dead pointer.
    if (p_o == p_view_following) p_view_following = nullptr;
    return p_scene_graph->removeObject(p_o);
}

int WorldManager::markForDelete(Object* p_o) {
    if (marked.count(p_o)) return 0;
    if (deletions.insert(p_o) == -1) {
        LogManager::getInstance().writeLog(
            "WorldManager::markForDelete(): Error! unable to add Object %p to deletions list",
            static_cast<const void*>(p_o));
        return -1;
    }
    marked.insert(p_o);
    return 0;
}

ObjectList WorldManager::getAllObjects(bool include_inactive) const {
    if (!include_inactive) return p_scene_graph->activeObjects();
    return p_scene_graph->activeObjects() + p_scene_graph->inactiveObjects();
}

ObjectList WorldManager::objectsOfType(std::string type) const {
    return p_scene_graph->objectsOfType(type);
}

ObjectList WorldManager::getCollisions(const Object* p_o, Vector where) const {
    return p_scene_graph->solidObjectsTouching(p_o, getWorldBox(p_o, where));
}

int WorldManager::moveObject(Object* p_o, Vector where) {
    // A speed too large for a float would carry the object to infinity,
    // where no box test or written position means anything.
    if (!std::isfinite(where.getX()) || !std::isfinite(where.getY())) {
        LogManager::getInstance().writeLog(
            "WorldManager::moveObject(): Warning! Object %d not moved to (%g, %g).", p_o->getId(),
            static_cast<double>(where.getX()), static_cast<double>(where.getY()));
        return -1;
    }
    if (p_o->isSolid()) {
        ObjectList collisions = getCollisions(p_o, where);
        if (!collisions.isEmpty() && p_o->getSolidness() == HARD && p_o->getAvoidCollisions() &&
            avoidObstacle(p_o, collisions, where) == -1)
            return -1;
        for (Object* p_other : collisions) {
            EventCollision collision(p_o, p_other, where);
            p_o->eventHandler(&collision);
            p_other->eventHandler(&collision);
        }
        // Decided after every event: handlers may change what blocks.
        for (const Object* p_other : collisions)
            if (blocks(p_o, p_other)) return -1;
    }

    const Box old_box = getWorldBox(p_o);
    p_o->setPosition(where);
    if (boxesIntersect(old_box, boundary) && !boxesIntersect(getWorldBox(p_o), boundary)) {
        EventOut out;
        p_o->eventHandler(&out);
    }
    if (p_o == p_view_following) followWithView(p_o);
    return 0;
}

void WorldManager::update() {
    // Deletions wait too: a destructor's events (points, the end of a wave)
    // would reach objects that the pause holds deaf.
    if (GameManager::getInstance().isPaused()) return;
    // A copy: moves and handlers may change the lists while we walk.
    for (Object* p_o : p_scene_graph->activeObjects()) {
        Vector next = p_o->predictPosition();
        if (next != p_o->getPosition()) moveObject(p_o, next);
        p_o->followPathStep();
        p_o->accelerationStep();
    }

    // The list itself, not a copy: objects that a destructor marks join its
    // end and go in this same pass.
    ObjectListIterator li(&deletions);
    for (li.first(); !li.isDone(); li.next()) {
        Object* p_o = li.currentObject();
        // Forgotten before it goes: an object made meanwhile may get its
        // address, and marking that one must not find it marked already.
        marked.erase(p_o);
        delete p_o;
    }
    forgetDeletions();
}

void WorldManager::draw() {
    for (int altitude = MIN_ALTITUDE; altitude <= MAX_ALTITUDE; altitude++)
        for (Object* p_o : p_scene_graph->visibleObjects(altitude))
            if (isDrawn(p_o, view)) p_o->draw();
}

Box WorldManager::getBoundary() const {
    return boundary;
}

void WorldManager::setBoundary(Box new_boundary) {
    boundary = new_boundary;
}

Box WorldManager::getView() const {
    return view;
}

void WorldManager::setView(Box new_view) {
    view = new_view;
}

void WorldManager::setViewPosition(Vector view_pos) {
    view.setCorner(
        Vector(clampedCorner(view_pos.getX(), view.getHorizontal(), boundary.getHorizontal()),
               clampedCorner(view_pos.getY(), view.getVertical(), boundary.getVertical())));
}

void WorldManager::setViewSlack(Vector new_view_slack) {
    auto outside = [](float units) { return units < 0 || units > 1; };
    if (outside(new_view_slack.getX()) || outside(new_view_slack.getY()))
        LogManager::getInstance().writeLog(
            "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]");
    view_slack = new_view_slack;
}

Vector WorldManager::getViewSlack() const {
    return view_slack;
}

void WorldManager::setViewFollowing(Object* p_new_view_following) {
    p_view_following = p_new_view_following;
}

Object* WorldManager::getViewFollowing() const {
    return p_view_following;
}

SceneGraph& WorldManager::getSceneGraph() {
    return *p_scene_graph;
}

int WorldManager::avoidObstacle(Object* p_o, ObjectList& collisions, Vector& where) const {
    // SOFT obstacles do not block, so there is nothing to steer around.
    const Object* p_obstacle = firstHard(collisions);
    if (!p_obstacle) return 0;

    const Vector normal = getNormal(p_o, p_obstacle);
    const Vector face(normal.getY(), normal.getX());
    const Vector direction = p_o->getDirection();
    const bool corner = std::fabs(normal.getX()) == 1 && std::fabs(normal.getY()) == 1;
    // Keep the part of the direction that runs along the face; at a corner
    // turn back on x.
    Vector slide = corner ? Vector(-direction.getX(), direction.getY())
                          : Vector(direction.getX() * std::fabs(face.getX()),
                                   direction.getY() * std::fabs(face.getY()));
    slide.normalize();
    slide.scale(p_o->getSpeed());

    const Vector target = p_o->getPosition() + slide;
    ObjectList target_collisions = getCollisions(p_o, target);
    if (firstHard(target_collisions)) {
        LogManager::getInstance().writeLog(
            5,
            "WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move.");
        return -1;
    }
    where = target;
    collisions = target_collisions;
    return 0;
}

void WorldManager::forgetDeletions() {
    deletions.clear();
    marked.clear();
}

void WorldManager::followWithView(const Object* p_o) {
    const Vector position = p_o->getPosition();
    const float centre_x = view.getCorner().getX() + view.getHorizontal() / 2;
    const float centre_y = view.getCorner().getY() + view.getVertical() / 2;
    setViewPosition(
        Vector(followAxis(centre_x, view.getHorizontal() * view_slack.getX() / 2, position.getX()),
               followAxis(centre_y, view.getVertical() * view_slack.getY() / 2, position.getY())));
}

} // namespace zv
