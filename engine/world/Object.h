#pragma once
/// \class zv::Object
/// Base class of everything that lives in the world. An object inserts itself
/// into the world when constructed and removes itself when destroyed; the
/// world owns it, and game code deletes it only through
/// WorldManager::markForDelete. Positions and boxes are in world units
/// (cells), speeds in cells per step.

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Box.h"
#include "engine/core/Vector.h"
#include "engine/display/Shape.h"
#include "engine/world/Path.h"

namespace zv {

class Event;
class PathFind;

/// How an object takes part in collisions.
enum Solidness {
    HARD,     ///< collides and blocks
    SOFT,     ///< collides but does not block
    SPECTRAL, ///< never collides
};

/// Indexes the modified flags, one per attribute.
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

/// An object registers for at most this many event types.
constexpr int MAX_OBJ_EVENTS = 100;

/// Drawing layers: MIN_ALTITUDE is drawn first, MAX_ALTITUDE last.
constexpr int MIN_ALTITUDE = 0;
constexpr int MAX_ALTITUDE = 4;

class Object {
  public:
    /// Inserts the object into the world, which owns it from then on, and gives
    /// it the next id.
    Object();
    /// Unregisters every interest and removes the object from the world. Game
    /// code never deletes an object itself: see WorldManager::markForDelete.
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Sets the position without any collision test or event.
    virtual void setPosition(Vector new_position);
    /// Called with every event the object registered for, and with collision
    /// and out-of-world events without registering. Returns 1 if the event was
    /// handled, else 0; the base class handles none.
    virtual int eventHandler(const Event* p_e);
    /// Draws the animation at the object's position, then the shape if it has
    /// one. Returns the animation's result.
    virtual int draw();

    /// Writes attribute groups as "key:value," items. attr "" writes the groups
    /// modified since they were last written, "ALL" every group, any other attr
    /// the groups whose word ("POSITION,") occurs in it. Writing a group lowers
    /// its modified flag.
    virtual std::string serialize(std::string attr = "");
    /// Reads what serialize wrote; absent keys leave their attributes as they
    /// are, and the empty string changes nothing. Always 0.
    virtual int deserialize(std::string str);

    /// Whether any attribute, or the given one, changed since last cleared.
    virtual bool isModified() const;
    virtual bool isModified(ObjectAttribute attribute) const;

    /// Unique among the objects made since start-up (particles all have 0).
    int getId() const { return id; }
    /// A game's name for the kind of object; the world lists objects by it.
    std::string getType() const { return type; }
    bool isActive() const { return is_active; }
    bool isVisible() const { return is_visible; }
    Box getBox() const { return box; }
    Vector getPosition() const { return position; }
    /// Direction and speed (cells per step) make up the velocity.
    Vector getDirection() const { return direction; }
    /// In cells per step.
    float getSpeed() const { return speed; }
    /// Added to the velocity every step.
    Vector getAcceleration() const { return acceleration; }
    /// Drawing layer, MIN_ALTITUDE to MAX_ALTITUDE: higher layers are drawn over
    /// lower ones.
    int getAltitude() const { return altitude; }
    Solidness getSolidness() const { return solidness; }
    /// HARD or SOFT.
    bool isSolid() const;
    /// Whether SOFT objects block this one as HARD ones do.
    bool getNoSoft() const { return no_soft; }
    Animation getAnimation() const { return animation; }
    Shape getShape() const { return shape; }
    Path getPath() const { return path; }
    /// Whether the object walks its path, one node after the other.
    bool getFollowPath() const { return follow_path; }
    /// Whether a HARD object that runs into a HARD one slides along its face
    /// instead of stopping.
    bool getAvoidCollisions() const { return avoid_collisions; }
    /// direction * speed.
    Vector getVelocity() const;
    /// Where the object will be after one step: position + velocity.
    Vector predictPosition() const;

    void setId(int new_id);
    void setType(std::string new_type);
    /// An inactive object is neither moved, collided, drawn nor sent events.
    /// Returns 0, or -1 when the world refuses the change.
    int setActive(bool active = true);
    /// An invisible object is not drawn. Returns 0, or -1 when the world refuses.
    int setVisible(bool visible = true);
    /// -1 (and a log line) outside MIN_ALTITUDE..MAX_ALTITUDE.
    int setAltitude(int new_altitude);
    /// A Solidness value; -1 (and a log line) for any other.
    int setSolidness(int new_solidness);
    /// The collision box, in cells relative to the position.
    void setBox(Box new_box);
    /// Direction and speed from a velocity in cells per step.
    void setVelocity(Vector new_velocity);
    void setAcceleration(Vector new_acceleration);
    void setNoSoft(bool new_no_soft = true);
    void setAvoidCollisions(bool new_avoid_collisions = true);
    /// Shows the resource manager's sprite of that label; the box follows it.
    /// -1 (and a log line) when there is no sprite of that label.
    int setSprite(std::string sprite_label);
    /// Copies the animation; with set_box the box becomes the animation's.
    void setAnimation(Animation new_animation, bool set_box = true);
    void setShape(Shape new_shape);
    /// The nodes followPathStep() walks while follow path is on.
    void setPath(Path new_path);
    void setFollowPath(bool new_follow_path = true);

    /// Starts a path search from the object's cell to the cell of destination
    /// (a world position), around HARD objects. With a target, the search ends
    /// as soon as the object would touch the target standing at destination.
    /// A target may stand beyond the world's edge. The object's earlier
    /// search, under way or ended, is dropped. When the search ends, the
    /// PathManager takes it out of its list and sends the object an
    /// EventPath; the default eventHandler takes the path found and follows
    /// it at the object's speed. -1 if the PathManager is not started or
    /// refuses more searches.
    int findPath(Vector destination, Object* p_target = nullptr);
    /// The latest search, under way or ended (its status and path), or null.
    const PathFind* getPathFind() const { return p_path_find; }

    /// Routes the interest to the manager that produces the event type. -1
    /// (and a log line) after MAX_OBJ_EVENTS types, or when the manager refuses it.
    int registerInterest(std::string event_type);
    /// -1 when the object was not registered for the event type.
    int unregisterInterest(std::string event_type);

    /// Per-step work of the world update, after the object has moved: heads
    /// for the next path node, or stops at the last one.
    void followPathStep();
    /// Per-step work of the world update: adds the acceleration to the velocity.
    void accelerationStep();

  protected:
    /// Raises or clears an attribute's modified flag.
    void setModified(ObjectAttribute attribute, bool value = true);
    /// For objects that use up no id (particles): gives the id the last
    /// construction took back to the counter. Call it in the constructor,
    /// before any other object is made.
    static void giveBackId();

  private:
    // Points the direction at the current path node, keeping the speed.
    void headForCurrentNode();
    // Takes the search out of the PathManager, if it is still there, and
    // deletes it.
    void discardPathFind();

    // Serialization: whether serialize(attr) writes a group, lowering its
    // flag if so, and the readers of the groups of more than one item.
    bool writesGroup(const std::string& attr, const char* word, ObjectAttribute attribute);
    void writeEvents(std::string& out) const;
    void readEvents();
    void readBox();
    void readPosition();
    void readVelocity();
    void readAcceleration();
    void readShape();
    void readPath(const std::string& str);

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
    PathFind* p_path_find = nullptr; // owned; the latest search
    Path path;
    bool follow_path = false;
    bool avoid_collisions = false;

    // The spatial index keeps here where it last filed the object, to skip
    // a hash lookup per move; it checks the hint before trusting it, since
    // other indexes may hold the object too.
    friend class SpatialIndex;
    mutable int index_hint = -1;
};

} // namespace zv
