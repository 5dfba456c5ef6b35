#include "engine/world/Object.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/EventAfterUpdate.h"
#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/StateHash.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputManager.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/paths/PathManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/world/WorldManager.h"
#include "engine/world/detail/SceneGraph.h"

namespace zv {

namespace {

// The id the next object gets; setId pushes it past any id handed out.
int next_id = 1;

// The next id. The counter stops at INT_MAX rather than overflow, which an
// id read from outside (deserialize) could otherwise bring about.
int takeId() {
    return next_id < INT_MAX ? next_id++ : next_id;
}

// The manager that produces the event type.
Manager& managerFor(const std::string& event_type) {
    if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT)
        return InputManager::getInstance();
    if (event_type == STEP_EVENT || event_type == AFTER_UPDATE_EVENT)
        return GameManager::getInstance();
    if (event_type == NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT ||
        event_type == KEYBOARD_NETWORK_EVENT || event_type == MOUSE_NETWORK_EVENT)
        return NetworkManager::getInstance();
    return WorldManager::getInstance();
}

SceneGraph& sceneGraph() {
    return WorldManager::getInstance().getSceneGraph();
}

} // namespace

Object::Object() : id(takeId()) {
    // The array has no initialiser of its own. With every flag raised, the first serialize("") of
    // a new object writes all its groups.
    for (bool& flag : modified)
        flag = true;
    shape.setType(UNDEFINED_SHAPE);
    // Last, when the fields have their values. The derived part is not built yet, so a virtual
    // call made on the object from here reaches Object's own version.
    WorldManager::getInstance().insertObject(this);
}

// An interest its manager refuses to drop stays in event_name; the loop still ends, since it
// counts i down and does not wait for event_count to reach 0.
Object::~Object() {
    // Last to first, so each removal from event_name moves nothing.
    for (int i = event_count - 1; i >= 0; i--)
        unregisterInterest(event_name[i]);
    discardPathFind();
    // Searches started by other objects may have this one as their p_target.
    PathManager::getInstance().forgetTarget(this);
    WorldManager::getInstance().removeObject(this);
}

void Object::setPosition(Vector new_position) {
    if (new_position == position) return;
    position = new_position;
    // After the assignment, so that the index sees the new position.
    sceneGraph().updateWorldBox(this);
    setModified(ObjectAttribute::POSITION);
}

int Object::eventHandler(const Event* p_e) {
    if (p_e->getType() != PATH_EVENT) return 0;
    const auto* p_path_event = dynamic_cast<const EventPath*>(p_e);
    if (!p_path_event) {
        LogManager::getInstance().writeLog(
            "Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
        return 0;
    }
    // No path leaves the walk under way as it is. The path manager has let
    // go of the search already; the object keeps it, ended, until it starts
    // another or goes.
    if (p_path_event->getStatus() == PATH_FOUND) {
        // The path goes in before following is switched on: setFollowPath aims at the current node
        // of whatever path is stored, and in the other order that would be the old one.
        setPath(p_path_event->getPath());
        setFollowPath(true);
    }
    // The event counts as handled even when the search found no path.
    return 1;
}

int Object::draw() {
    // Held by a pause, it shows the frame it stopped at.
    const int result = animation.draw(position, !GameManager::getInstance().holds(this));
    if (shape.getType() != UNDEFINED_SHAPE) shape.draw(position);
    return result;
}

// Stops at the first raised flag, so the log lists the attributes only up to that one.
bool Object::isModified() const {
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
        LogManager::getInstance().writeLog(20, "Object::isModified(): %d is %s", i,
                                           modified[i] ? "true" : "false");
        if (modified[i]) return true;
    }
    return false;
}

bool Object::isModified(ObjectAttribute attribute) const {
    return modified[static_cast<int>(attribute)];
}

bool Object::isSolid() const {
    return solidness == HARD || solidness == SOFT;
}

// The direction is normally of length 1 or zero, so the speed is the length of the result:
// direction (0.6, 0.8) at speed 5 gives (3, 4).
Vector Object::getVelocity() const {
    Vector velocity = direction;
    velocity.scale(speed);
    return velocity;
}

Vector Object::predictPosition() const {
    return position + getVelocity();
}

void Object::setId(int new_id) {
    if (new_id == id) return;
    // Keeps the counter ahead of the id taken: with next_id at 5, setId(9) moves it to 10, while
    // setId(3) leaves it at 5.
    if (new_id >= next_id) next_id = new_id < INT_MAX ? new_id + 1 : INT_MAX;
    id = new_id;
    setModified(ObjectAttribute::ID);
}

void Object::setType(std::string new_type) {
    // The scene graph reports its own failure; the type changes regardless.
    // The same type again keeps the object's place among its kind, and
    // costs a mirror nothing when every state it reads names it.
    if (new_type != type) sceneGraph().updateType(this, new_type);
    type = std::move(new_type);
    setModified(ObjectAttribute::TYPE);
}

int Object::setActive(bool active) {
    if (active == is_active) return 0;
    // The scene graph is asked while the field holds the old value, and a refusal leaves both
    // field and flag untouched. setVisible, setAltitude and setSolidness keep the same order.
    if (sceneGraph().updateActive(this, active) == -1) return -1;
    is_active = active;
    setModified(ObjectAttribute::ACTIVE);
    return 0;
}

int Object::setVisible(bool visible) {
    if (visible == is_visible) return 0;
    if (sceneGraph().updateVisible(this, visible) == -1) return -1;
    is_visible = visible;
    setModified(ObjectAttribute::VISIBLE);
    return 0;
}

int Object::setAltitude(int new_altitude) {
    if (new_altitude == altitude) return 0;
    // hashState relies on this range too: it gives the altitude three bits, and the largest value,
    // 4 << 2 = 16, stays below the active bit, 32.
    if (new_altitude < MIN_ALTITUDE || new_altitude > MAX_ALTITUDE) {
        LogManager::getInstance().writeLog(
            "Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.", new_altitude,
            MIN_ALTITUDE, MAX_ALTITUDE);
        return -1;
    }
    if (sceneGraph().updateAltitude(this, new_altitude) == -1) return -1;
    altitude = new_altitude;
    setModified(ObjectAttribute::ALTITUDE);
    return 0;
}

int Object::setSolidness(Solidness new_solidness) {
    if (new_solidness == solidness) return 0;
    // A Solidness can hold any int, and readItems casts whatever number it reads, so other values
    // do arrive here.
    if (new_solidness != HARD && new_solidness != SOFT && new_solidness != SPECTRAL) {
        LogManager::getInstance().writeLog(
            "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.",
            static_cast<int>(new_solidness));
        return -1;
    }
    if (sceneGraph().updateSolidness(this, new_solidness) == -1) return -1;
    solidness = new_solidness;
    setModified(ObjectAttribute::SOLIDNESS);
    return 0;
}

void Object::setBox(Box new_box) {
    if (new_box == box) return;
    // Out and back in, so a scene graph that indexes by extent files the
    // object under its new box.
    SceneGraph& scene_graph = sceneGraph();
    scene_graph.removeObject(this);
    box = new_box;
    scene_graph.insertObject(this);
    setModified(ObjectAttribute::BOX);
}

void Object::setVelocity(Vector new_velocity) {
    // Measured before normalize changes the vector in place: (3, 4) gives speed 5 and direction
    // (0.6, 0.8).
    speed = new_velocity.getMagnitude();
    new_velocity.normalize();
    direction = new_velocity;
    setModified(ObjectAttribute::SPEED);
    setModified(ObjectAttribute::DIRECTION);
}

void Object::setAcceleration(Vector new_acceleration) {
    acceleration = new_acceleration;
    setModified(ObjectAttribute::ACCELERATION);
}

void Object::setNoSoft(bool new_no_soft) {
    if (new_no_soft == no_soft) return;
    no_soft = new_no_soft;
    setModified(ObjectAttribute::NO_SOFT);
}

void Object::setAvoidCollisions(bool new_avoid_collisions) {
    if (new_avoid_collisions == avoid_collisions) return;
    avoid_collisions = new_avoid_collisions;
    setModified(ObjectAttribute::AVOID_COLLISIONS);
}

int Object::setSprite(std::string sprite_label) {
    // An unknown label leaves both the animation and the box as they were.
    Sprite* p_sprite = ResourceManager::getInstance().getSprite(sprite_label);
    if (!p_sprite) {
        LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                           sprite_label.c_str());
        return -1;
    }
    animation.setSprite(p_sprite);
    setModified(ObjectAttribute::ANIMATION);
    // By way of setBox, so that the scene graph files the object anew when the sprite has another
    // extent.
    if (animation.getBox() != box) setBox(animation.getBox());
    return 0;
}

void Object::setAnimation(Animation new_animation, bool set_box) {
    // The parameter is moved from here, so the box below has to come from the member.
    animation = std::move(new_animation);
    setModified(ObjectAttribute::ANIMATION);
    if (!set_box) return;
    // Straight to the box, keeping the object's place in the scene graph's
    // lists; only the collision index files it anew.
    box = animation.getBox();
    sceneGraph().updateWorldBox(this);
    setModified(ObjectAttribute::BOX);
}

void Object::setShape(Shape new_shape) {
    shape = new_shape;
    setModified(ObjectAttribute::SHAPE);
}

void Object::setPath(Path new_path) {
    // The direction stays as it is until setFollowPath or the next followPathStep aims at the new
    // nodes.
    path = std::move(new_path);
    setModified(ObjectAttribute::PATH);
}

void Object::setFollowPath(bool new_follow_path) {
    follow_path = new_follow_path;
    // A path walked to its end has no node left to aim at; followPathStep calls this in just that
    // state.
    if (!path.isDone()) headForCurrentNode();
    setModified(ObjectAttribute::FOLLOW_PATH);
}

int Object::registerInterest(std::string event_type) {
    if (event_count == MAX_OBJ_EVENTS) {
        LogManager::getInstance().writeLog(
            "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
            MAX_OBJ_EVENTS, event_type.c_str());
        return -1;
    }
    // The name is recorded only once the manager has accepted it, so event_name lists exactly what
    // has to be unregistered later.
    if (managerFor(event_type).registerInterest(this, event_type) == -1) return -1;
    event_name[event_count++] = std::move(event_type);
    setModified(ObjectAttribute::EVENTS);
    return 0;
}

int Object::unregisterInterest(std::string event_type) {
    int found = 0;
    while (found < event_count && event_name[found] != event_type)
        found++;
    if (found == event_count) {
        LogManager::getInstance().writeLog(
            "Object::unregisterInterest(): event '%s' not previously registered",
            event_type.c_str());
        return -1;
    }
    // On refusal the entry stays, since the manager may still hold the interest.
    if (managerFor(event_type).unregisterInterest(this, event_type) == -1) return -1;
    // Closes the gap and keeps the order: of A, B, C with B removed, C moves to index 1 and the
    // count falls to 2.
    for (int i = found + 1; i < event_count; i++)
        event_name[i - 1] = std::move(event_name[i]);
    event_count--;
    setModified(ObjectAttribute::EVENTS);
    return 0;
}

int Object::findPath(Vector destination, Object* p_target) {
    // One search per object. The earlier one is gone even if the new one is refused below, and
    // getPathFind then returns null.
    discardPathFind();
    auto* p_search = new PathFind(this, cellOf(position), cellOf(destination), p_target);
    if (PathManager::getInstance().addPath(p_search) == -1) {
        // A refused search is in no list, so it is deleted here; an accepted one belongs to the
        // object until discardPathFind.
        delete p_search;
        return -1;
    }
    p_path_find = p_search;
    return 0;
}

void Object::followPathStep() {
    if (!follow_path) return;
    // One call may pass several nodes. At speed 1 the limit is 0.75: a node 0.6 away is snapped
    // onto, and if the next is 1 away the object heads for it and returns. Each round that does
    // not return advances the path, so the loop ends.
    while (!path.isDone()) {
        Vector node = path.currentNode();
        // Farther than three quarters of a step: walk on; else snap onto it.
        if (distance(position, node) > speed * 0.75f) {
            headForCurrentNode();
            return;
        }
        setPosition(node);
        path.next();
        setModified(ObjectAttribute::PATH);
    }
    // Arrived: stop, keeping the speed for the next path.
    if (!direction.isZero()) {
        direction = Vector();
        setModified(ObjectAttribute::DIRECTION);
    }
    // The path is done, so this leaves the direction at zero and just ends the walk.
    setFollowPath(false);
}

void Object::accelerationStep() {
    // Without this, setVelocity would raise SPEED and DIRECTION on every step. It would also wipe
    // the speed that followPathStep keeps for an object at rest, whose velocity is zero.
    if (acceleration.isZero()) return;
    setVelocity(getVelocity() + acceleration);
}

void Object::setModified(ObjectAttribute attribute, bool value) {
    modified[static_cast<int>(attribute)] = value;
}

void Object::giveBackId() {
    // Undoes the takeId of the construction just made: the counter went from 8 to 9 and returns to
    // 8. Had another object taken 9 in between, the counter would drop from 10 to 9 and that id
    // would be given out twice.
    next_id--;
}

void Object::discardPathFind() {
    if (!p_path_find) return;
    // Out of the list first: the next pass must not call a deleted search.
    PathManager::getInstance().removePath(p_path_find);
    delete p_path_find;
    // Cleared so that the destructor or the next findPath does not delete the search a second
    // time.
    p_path_find = nullptr;
}

void Object::headForCurrentNode() {
    // The path must have a current node; both callers check isDone first.
    Vector heading = path.currentNode() - position;
    heading.normalize();
    // An unchanged heading raises no flag, so it adds nothing to the next serialize("").
    if (heading == direction) return;
    direction = heading;
    setModified(ObjectAttribute::DIRECTION);
}

void Object::hashState(StateHash& hash) const {
    // Small values share words: the hash costs about one step per word.
    const int flags =
        static_cast<int>(solidness) | altitude << 2 | is_active << 5 | is_visible << 6;
    // The solidness takes bits 0 and 1, the altitude bits 2 to 4, active bit 5 and visible bit 6.
    // A new object, HARD at altitude 2, active and visible, gives 0 + 8 + 32 + 64 = 104.
    hash.add(id, flags);
    hash.add(type);
    for (Vector v : {position, direction, acceleration, box.getCorner()})
        hash.add(v.getX(), v.getY());
    hash.add(box.getHorizontal(), box.getVertical());
    hash.add(speed);
    hash.add(animation.getName());
    hash.add(animation.getIndex(), animation.getSlowdownCount());
    hashFields(hash);
}

void Object::hashFields(StateHash&) const {
}

void Object::restartIds() {
    next_id = 1;
}

} // namespace zv
