#include "engine/world/Object.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputManager.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/paths/PathManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/attributeText.h"
#include "engine/text/match.h"
#include "engine/text/readInt.h"
#include "engine/text/toString.h"
#include "engine/world/SceneGraph.h"
#include "engine/world/WorldManager.h"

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
    if (event_type == STEP_EVENT) return GameManager::getInstance();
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
    for (bool& flag : modified)
        flag = true;
    shape.setType(UNDEFINED_SHAPE);
    WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
    // Last to first, so each removal from event_name moves nothing.
    for (int i = event_count - 1; i >= 0; i--)
        unregisterInterest(event_name[i]);
    discardPathFind();
    PathManager::getInstance().forgetTarget(this);
    WorldManager::getInstance().removeObject(this);
}

void Object::setPosition(Vector new_position) {
    if (new_position == position) return;
    position = new_position;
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
        setPath(p_path_event->getPath());
        setFollowPath(true);
    }
    return 1;
}

int Object::draw() {
    const int result = animation.draw(position);
    if (shape.getType() != UNDEFINED_SHAPE) shape.draw(position);
    return result;
}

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
    if (new_id >= next_id) next_id = new_id < INT_MAX ? new_id + 1 : INT_MAX;
    id = new_id;
    setModified(ObjectAttribute::ID);
}

void Object::setType(std::string new_type) {
    // The scene graph reports its own failure; the type changes regardless.
    sceneGraph().updateType(this, new_type);
    type = std::move(new_type);
    setModified(ObjectAttribute::TYPE);
}

int Object::setActive(bool active) {
    if (active == is_active) return 0;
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

int Object::setSolidness(int new_solidness) {
    if (new_solidness == solidness) return 0;
    if (new_solidness != HARD && new_solidness != SOFT && new_solidness != SPECTRAL) {
        LogManager::getInstance().writeLog(
            "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.",
            new_solidness);
        return -1;
    }
    if (sceneGraph().updateSolidness(this, static_cast<Solidness>(new_solidness)) == -1) return -1;
    solidness = static_cast<Solidness>(new_solidness);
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
    Sprite* p_sprite = ResourceManager::getInstance().getSprite(sprite_label);
    if (!p_sprite) {
        LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                           sprite_label.c_str());
        return -1;
    }
    animation.setSprite(p_sprite);
    setModified(ObjectAttribute::ANIMATION);
    if (animation.getBox() != box) setBox(animation.getBox());
    return 0;
}

void Object::setAnimation(Animation new_animation, bool set_box) {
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
    path = std::move(new_path);
    setModified(ObjectAttribute::PATH);
}

void Object::setFollowPath(bool new_follow_path) {
    follow_path = new_follow_path;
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
    if (managerFor(event_type).unregisterInterest(this, event_type) == -1) return -1;
    for (int i = found + 1; i < event_count; i++)
        event_name[i - 1] = std::move(event_name[i]);
    event_count--;
    setModified(ObjectAttribute::EVENTS);
    return 0;
}

int Object::findPath(Vector destination, Object* p_target) {
    discardPathFind();
    auto* p_search = new PathFind(this, cellOf(position), cellOf(destination), p_target);
    if (PathManager::getInstance().addPath(p_search) == -1) {
        delete p_search;
        return -1;
    }
    p_path_find = p_search;
    return 0;
}

void Object::followPathStep() {
    if (!follow_path) return;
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
    setFollowPath(false);
}

void Object::accelerationStep() {
    if (acceleration.isZero()) return;
    setVelocity(getVelocity() + acceleration);
}

void Object::setModified(ObjectAttribute attribute, bool value) {
    modified[static_cast<int>(attribute)] = value;
}

void Object::giveBackId() {
    next_id--;
}

void Object::discardPathFind() {
    if (!p_path_find) return;
    // Out of the list first: the next pass must not call a deleted search.
    PathManager::getInstance().removePath(p_path_find);
    delete p_path_find;
    p_path_find = nullptr;
}

void Object::headForCurrentNode() {
    Vector heading = path.currentNode() - position;
    heading.normalize();
    if (heading == direction) return;
    direction = heading;
    setModified(ObjectAttribute::DIRECTION);
}

// Serialization: the attributes as "key:value," text and back.

namespace {

// The nodes as "x y|" each; the blank keeps the two numbers apart.
std::string pathText(const Path& path) {
    std::string text;
    for (const Vector& node : path.getNodes()) {
        text += toString(node.getX());
        text += ' ';
        text += toString(node.getY());
        text += '|';
    }
    return text;
}

// The float value of a key of the last parse, logged with its message:
// false when the key is absent, or holds no finite float (with a warning).
bool readFloatItem(const char* key, const char* message, float& number) {
    const std::string value = match("", key);
    if (value.empty()) return false;
    const LogManager& log = LogManager::getInstance();
    if (!readFloat(value, number)) {
        log.writeLog("Object::deserialize(): Warning! %s '%s' is not a finite number. Ignored.",
                     key, logExcerpt(value).c_str());
        return false;
    }
    log.writeLog(20, message, static_cast<double>(number));
    return true;
}

// One "x y|" node: two finite numbers apart by white space, nothing else.
bool readNode(std::string_view text, Vector& node) {
    const std::string node_text(text);
    const char* begin = node_text.c_str();
    char* x_end = nullptr;
    const float x = std::strtof(begin, &x_end);
    if (x_end == begin || !std::isspace(static_cast<unsigned char>(*x_end))) return false;
    char* y_end = nullptr;
    const float y = std::strtof(x_end, &y_end);
    if (y_end == x_end || !std::isfinite(x) || !std::isfinite(y)) return false;
    while (std::isspace(static_cast<unsigned char>(*y_end)))
        y_end++;
    // The whole node: a NUL inside the text must not end it early.
    if (y_end != begin + node_text.size()) return false;
    node.setXY(x, y);
    return true;
}

// Outside text made fit for one log line: no line breaks or other control
// characters, and no NUL to cut the line short.
std::string loggable(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    return line;
}

// The nodes of a written path. Reading stops silently at text without a
// '|' and with the two messages at a node that is not two numbers; the
// nodes before it are kept.
std::vector<Vector> readNodes(std::string_view text) {
    std::vector<Vector> nodes;
    for (std::size_t begin = 0;;) {
        const std::size_t bar = text.find('|', begin);
        if (bar == std::string_view::npos) return nodes;
        Vector node;
        if (!readNode(text.substr(begin, bar - begin), node)) {
            const LogManager& log = LogManager::getInstance();
            log.writeLog("Object::deserialize(): malformed node %s.",
                         logExcerpt(loggable(text.substr(begin))).c_str());
            log.writeLog("\tNot added.");
            return nodes;
        }
        nodes.push_back(node);
        begin = bar + 1;
    }
}

} // namespace

std::string Object::serialize(std::string attr) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(20, "Object::serialize(): attr is '%s'", attr.c_str());
    if (!attr.empty() && attr != "ALL" && attr.back() != ',')
        log.writeLog("Object::serialize(): Warning! Attribute '%s' missing trailing ','",
                     attr.c_str());

    std::string out;
    if (writesGroup(attr, "ID,", ObjectAttribute::ID)) appendItem(out, "id", toString(id));
    if (writesGroup(attr, "ACTIVE,", ObjectAttribute::ACTIVE))
        appendItem(out, "is_active", toString(is_active));
    if (writesGroup(attr, "VISIBLE,", ObjectAttribute::VISIBLE))
        appendItem(out, "is_visible", toString(is_visible));
    if (writesGroup(attr, "EVENTS,", ObjectAttribute::EVENTS)) writeEvents(out);
    if (writesGroup(attr, "BOX,", ObjectAttribute::BOX)) {
        appendItem(out, "box-corner-x", toString(box.getCorner().getX()));
        appendItem(out, "box-corner-y", toString(box.getCorner().getY()));
        appendItem(out, "box-horizontal", toString(box.getHorizontal()));
        appendItem(out, "box-vertical", toString(box.getVertical()));
    }
    if (writesGroup(attr, "POSITION,", ObjectAttribute::POSITION)) {
        appendItem(out, "pos-x", toString(position.getX()));
        appendItem(out, "pos-y", toString(position.getY()));
    }
    if (writesGroup(attr, "TYPE,", ObjectAttribute::TYPE)) appendItem(out, "type", type);
    // The animation applies the same selection to its own flag.
    if (writesGroup(attr, "ANIMATION,", ObjectAttribute::ANIMATION))
        out += animation.serialize(attr);
    if (writesGroup(attr, "ALTITUDE,", ObjectAttribute::ALTITUDE))
        appendItem(out, "altitude", toString(altitude));
    if (writesGroup(attr, "SOLIDNESS,", ObjectAttribute::SOLIDNESS))
        appendItem(out, "solidness", toString(static_cast<int>(solidness)));
    if (writesGroup(attr, "NO_SOFT,", ObjectAttribute::NO_SOFT))
        appendItem(out, "no_soft", toString(no_soft));
    // Direction before speed: a reader sets the velocity from the direction,
    // then the speed.
    if (writesGroup(attr, "DIRECTION,", ObjectAttribute::DIRECTION)) {
        appendItem(out, "x_direction", toString(direction.getX()));
        appendItem(out, "y_direction", toString(direction.getY()));
    }
    if (writesGroup(attr, "SPEED,", ObjectAttribute::SPEED))
        appendItem(out, "speed", toString(speed));
    if (writesGroup(attr, "ACCELERATION,", ObjectAttribute::ACCELERATION)) {
        appendItem(out, "x_acceleration", toString(acceleration.getX()));
        appendItem(out, "y_acceleration", toString(acceleration.getY()));
    }
    if (writesGroup(attr, "SHAPE,", ObjectAttribute::SHAPE)) {
        appendItem(out, "shape", toString(static_cast<int>(shape.getType())));
        appendItem(out, "size", toString(shape.getSize()));
        appendItem(out, "color", colorToString(shape.getColor()));
        appendItem(out, "opacity", toString(static_cast<int>(shape.getOpacity())));
    }
    if (writesGroup(attr, "FOLLOW_PATH,", ObjectAttribute::FOLLOW_PATH))
        appendItem(out, "follow_path", toString(follow_path));
    if (writesGroup(attr, "PATH,", ObjectAttribute::PATH)) {
        appendItem(out, "path", pathText(path));
        appendItem(out, "path_index", toString(path.getIndex()));
    }
    if (writesGroup(attr, "AVOID_COLLISIONS,", ObjectAttribute::AVOID_COLLISIONS))
        appendItem(out, "avoid_collisions", toString(avoid_collisions));
    return out;
}

int Object::deserialize(std::string str) {
    // match("") would answer from the last parse, another object's perhaps.
    if (str.empty()) return 0;
    const LogManager& log = LogManager::getInstance();
    match(str, "");

    std::string value = match("", "id");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): id is %d", readInt(value));
        setId(readInt(value));
    }
    value = match("", "is_active");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): is_active is %s", value.c_str());
        setActive(readBool(value));
    }
    value = match("", "is_visible");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): is_visible is %s", value.c_str());
        setVisible(readBool(value));
    }
    readEvents();
    readBox();
    readPosition();
    value = match("", "type");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): type is %s", value.c_str());
        setType(value);
    }
    // Parses str again, to the same table, so the lookups below still hold.
    animation.deserialize(str);
    value = match("", "altitude");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): altitude is %d", readInt(value));
        setAltitude(readInt(value));
    }
    value = match("", "solidness");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): solidness is %d", readInt(value));
        setSolidness(readInt(value));
    }
    value = match("", "no_soft");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): no_soft is %s", value.c_str());
        no_soft = readBool(value);
        setModified(ObjectAttribute::NO_SOFT);
    }
    readVelocity();
    readAcceleration();
    readShape();
    readPath(str);
    value = match("", "follow_path");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): follow_path is %s", value.c_str());
        setFollowPath(readBool(value));
    }
    value = match("", "avoid_collisions");
    if (!value.empty()) {
        log.writeLog(20, "Object::deserialize(): avoid_collisions is %s", value.c_str());
        avoid_collisions = readBool(value);
        setModified(ObjectAttribute::AVOID_COLLISIONS);
    }
    return 0;
}

bool Object::writesGroup(const std::string& attr, const char* word, ObjectAttribute attribute) {
    if (!selectsGroup(attr, word, isModified(attribute))) return false;
    setModified(attribute, false);
    return true;
}

void Object::writeEvents(std::string& out) const {
    appendItem(out, "event_count", toString(event_count));
    for (int i = 0; i < event_count; i++)
        appendItem(out, ("event_name[" + toString(i) + "]").c_str(), event_name[i]);
}

void Object::readEvents() {
    const std::string count_text = match("", "event_count");
    if (count_text.empty()) return;
    for (int i = event_count - 1; i >= 0; i--)
        unregisterInterest(event_name[i]);
    const int count = readInt(count_text);
    LogManager::getInstance().writeLog(20, "Object::deserialize(): event_count is %d", count);
    // No object holds more types, whatever count the text claims.
    const int readable = std::min(count, MAX_OBJ_EVENTS);
    for (int i = 0; i < readable; i++) {
        const std::string name = match("", "event_name[" + toString(i) + "]");
        if (name.empty()) continue;
        LogManager::getInstance().writeLog(20, "Object::deserialize(): event_name[%d] is '%s'", i,
                                           name.c_str());
        registerInterest(name);
    }
}

void Object::readBox() {
    // Read as floats, as they are written; whole numbers read the same.
    float x = 0, y = 0, horizontal = 0, vertical = 0;
    const bool has_x =
        readFloatItem("box-corner-x", "Object::deserialize(): box-corner-x is %.2f", x);
    const bool has_y =
        readFloatItem("box-corner-y", "Object::deserialize(): box-corner-y is %.2f", y);
    const bool has_horizontal = readFloatItem(
        "box-horizontal", "Object::deserialize(): box-horizontal is %.2f", horizontal);
    const bool has_vertical =
        readFloatItem("box-vertical", "Object::deserialize(): box-vertical is %.2f", vertical);
    if (!has_x || !has_y || !has_horizontal || !has_vertical) {
        LogManager::getInstance().writeLog(20,
                                           "Object::deserialize(): box not complete, so ignoring.");
        return;
    }
    setBox(Box(Vector(x, y), horizontal, vertical));
}

void Object::readPosition() {
    float x = 0, y = 0;
    const bool has_x = readFloatItem("pos-x", "Object::deserialize(): pos-x is %.2f", x);
    const bool has_y = readFloatItem("pos-y", "Object::deserialize(): pos-y is %.2f", y);
    if (!has_x || !has_y) {
        LogManager::getInstance().writeLog(
            20, "Object::deserialize(): position not complete, so ignoring.");
        return;
    }
    setPosition(Vector(x, y));
}

void Object::readVelocity() {
    float x = 0;
    if (readFloatItem("x_direction", "Object::deserialize(): x_direction is %.2f", x))
        direction.setX(x);
    float y = 0;
    if (readFloatItem("y_direction", "Object::deserialize(): y_direction is %.2f", y)) {
        const Vector velocity(direction.getX(), y);
        // Two huge finite parts can still make an infinite length.
        if (std::isfinite(velocity.getMagnitude())) setVelocity(velocity);
    }
    float new_speed = 0;
    if (readFloatItem("speed", "Object::deserialize(): speed is %.2f", new_speed)) {
        speed = new_speed;
        setModified(ObjectAttribute::SPEED);
    }
}

void Object::readAcceleration() {
    float x = 0;
    if (readFloatItem("x_acceleration", "Object::deserialize(): x_acceleration is %.2f", x)) {
        acceleration.setX(x);
        setModified(ObjectAttribute::ACCELERATION);
    }
    float y = 0;
    if (readFloatItem("y_acceleration", "Object::deserialize(): y_acceleration is %.2f", y)) {
        acceleration.setY(y);
        setModified(ObjectAttribute::ACCELERATION);
    }
}

void Object::readShape() {
    const LogManager& log = LogManager::getInstance();
    Shape new_shape = shape;
    const std::string type_text = match("", "shape");
    if (!type_text.empty()) {
        log.writeLog(20, "Object::deserialize(): shape is '%s'", type_text.c_str());
        new_shape.setType(readInt(type_text));
    }
    const std::string size_text = match("", "size");
    float size = 0;
    const bool has_size = !size_text.empty() && readFloat(size_text, size);
    if (!size_text.empty()) {
        log.writeLog(20, "Object::deserialize(): size is '%s'", size_text.c_str());
        if (has_size) new_shape.setSize(size);
    }
    const std::string color_text = match("", "color");
    if (!color_text.empty()) {
        log.writeLog(20, "Object::deserialize(): color is '%s'", color_text.c_str());
        new_shape.setColor(readColor(color_text));
    }
    const std::string opacity_text = match("", "opacity");
    if (!opacity_text.empty()) {
        log.writeLog(20, "Object::deserialize(): opacity is '%s'", opacity_text.c_str());
        // Taken as a byte: the low eight bits.
        new_shape.setOpacity(static_cast<unsigned char>(readInt(opacity_text)));
    }
    if (type_text.empty() || !has_size || color_text.empty() || opacity_text.empty()) return;
    setShape(new_shape);
}

void Object::readPath(const std::string& str) {
    // From the raw text: match drops the blank between a node's x and y.
    std::string_view nodes_text;
    if (!findRawValue(str, "path", nodes_text)) return;
    Path new_path(readNodes(nodes_text));
    const std::string index_text = match("", "path_index");
    const int index = readInt(index_text);
    // The index may also stand just past the last node, on a walked path.
    if (index == new_path.getNodeCount() && index > 0) {
        new_path.setIndex(index - 1);
        new_path.next();
    } else {
        new_path.setIndex(index);
    }
    setPath(new_path);
}

} // namespace zv
