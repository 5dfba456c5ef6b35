#pragma once
// Base class of everything that lives in the world. An object inserts itself
// into the world when constructed and removes itself when destroyed; the
// world owns it, and game code deletes it only through
// WorldManager::markForDelete. Positions and boxes are in world units
// (cells), speeds in cells per step.

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Box.h"
#include "engine/core/Vector.h"
#include "engine/display/Shape.h"
#include "engine/world/Path.h"

namespace zv {

class Event;
class PathFind;

enum Solidness {
    HARD,     // collides and blocks
    SOFT,     // collides but does not block
    SPECTRAL, // never collides
};

// Indexes the modified flags, one per attribute.
enum class ObjectAttribute {
    ID,
    ACTIVE,
    VISIBLE,
    EVENTS,
    BOX,
    POSITION,
    TYPE,
    ANIMATION,
    ALTITUDE,
    SOLIDNESS,
    NO_SOFT,
    SPEED,
    DIRECTION,
    ACCELERATION,
    SHAPE,
    PATH,
    FOLLOW_PATH,
    AVOID_COLLISIONS,
};
constexpr int ATTRIBUTE_COUNT = 18;

// An object registers for at most this many event types.
constexpr int MAX_OBJ_EVENTS = 100;

// Drawing layers: MIN_ALTITUDE is drawn first, MAX_ALTITUDE last.
constexpr int MIN_ALTITUDE = 0;
constexpr int MAX_ALTITUDE = 4;

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Sets the position without any collision test or event.
    virtual void setPosition(Vector new_position);
    // Returns 1 if the event was handled, else 0.
    virtual int eventHandler(const Event* p_e);
    // Draws the animation at the object's position, then the shape if it has
    // one. Returns the animation's result.
    virtual int draw();

    // Whether any attribute, or the given one, changed since last cleared.
    virtual bool isModified() const;
    virtual bool isModified(ObjectAttribute attribute) const;

    int getId() const { return id; }
    std::string getType() const { return type; }
    bool isActive() const { return is_active; }
    bool isVisible() const { return is_visible; }
    Box getBox() const { return box; }
    Vector getPosition() const { return position; }
    Vector getDirection() const { return direction; }
    float getSpeed() const { return speed; }
    Vector getAcceleration() const { return acceleration; }
    int getAltitude() const { return altitude; }
    Solidness getSolidness() const { return solidness; }
    // HARD or SOFT.
    bool isSolid() const;
    bool getNoSoft() const { return no_soft; }
    Animation getAnimation() const { return animation; }
    Shape getShape() const { return shape; }
    Path getPath() const { return path; }
    bool getFollowPath() const { return follow_path; }
    bool getAvoidCollisions() const { return avoid_collisions; }
    // direction * speed.
    Vector getVelocity() const;
    // Where the object will be after one step: position + velocity.
    Vector predictPosition() const;

    void setId(int new_id);
    void setType(std::string new_type);
    int setActive(bool active = true);
    int setVisible(bool visible = true);
    int setAltitude(int new_altitude);
    int setSolidness(int new_solidness);
    void setBox(Box new_box);
    void setVelocity(Vector new_velocity);
    void setAcceleration(Vector new_acceleration);
    void setNoSoft(bool new_no_soft = true);
    void setAvoidCollisions(bool new_avoid_collisions = true);
    // Shows the resource manager's sprite of that label; the box follows it.
    int setSprite(std::string sprite_label);
    // Copies the animation; with set_box the box becomes the animation's.
    void setAnimation(Animation new_animation, bool set_box = true);
    void setShape(Shape new_shape);
    void setPath(Path new_path);
    void setFollowPath(bool new_follow_path = true);

    // Starts a path search from the object's cell to the cell of destination
    // (a world position), around HARD objects. With a target, the search ends
    // as soon as the object would touch the target standing at destination.
    // A search already under way is dropped. When the search ends, the
    // default eventHandler takes the path found and follows it at the
    // object's speed. -1 if the PathManager is not started.
    int findPath(Vector destination, Object* p_target = nullptr);
    // The search under way, or null.
    const PathFind* getPathFind() const { return p_path_find; }

    // Routes the interest to the manager that produces the event type.
    int registerInterest(std::string event_type);
    int unregisterInterest(std::string event_type);

    // Per-step work of the world update, after the object has moved.
    void followPathStep();
    void accelerationStep();

  protected:
    void setModified(ObjectAttribute attribute, bool value = true);
    // For objects that use up no id (particles): gives the id the last
    // construction took back to the counter. Call it in the constructor,
    // before any other object is made.
    static void giveBackId();

  private:
    // Points the direction at the current path node, keeping the speed.
    void headForCurrentNode();
    // Takes the search under way out of the PathManager and deletes it.
    void discardPathFind();

    int id;
    std::string type = "(Undefined)";
    bool is_active = true;
    bool is_visible = true;
    Box box = Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
    Vector position = Vector(1, 1);
    Vector direction;
    float speed = 0;
    Vector acceleration;
    int altitude = 2;
    Solidness solidness = HARD;
    Animation animation;
    bool no_soft = false;
    int event_count = 0;
    std::string event_name[MAX_OBJ_EVENTS];
    bool modified[ATTRIBUTE_COUNT];
    Shape shape;
    PathFind* p_path_find = nullptr; // owned; the search under way
    Path path;
    bool follow_path = false;
    bool avoid_collisions = false;
};

} // namespace zv
