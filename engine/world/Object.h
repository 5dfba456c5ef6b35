#pragma once
/// \class zv::Object
/// Base class of everything that lives in the world. An object inserts itself
/// into the world when constructed and removes itself when destroyed; the
/// world owns it, and game code deletes it only through
/// WorldManager::markForDelete. Positions and boxes are in world units
/// (cells), speeds in cells per step.

#include <climits>
#include <string>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/core/Box.h"
#include "engine/core/Vector.h"
#include "engine/display/Shape.h"
#include "engine/world/Path.h"

namespace zv {

class Event;
class ItemReader;
class KeyValueList;
class PathFind;
class StateHash;

/// How an object takes part in collisions. A fixed underlying type: any int
/// read from text is a Solidness, and setSolidness refuses the others.
enum Solidness : int {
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

/// The largest id deserialize takes. Ids read from outside stay in the
/// lower half of the int range, so however far they push the id counter,
/// later objects still get ids of their own.
constexpr int MAX_READ_ID = INT_MAX / 2;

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
    /// Draws the animation at the object's position (held at its frame while
    /// a pause holds the object), then the shape if it has one. Returns the
    /// animation's result.
    virtual int draw();
    /// Whether the position is on the view (cells from the view's corner)
    /// instead of in the world: such an object stays put on the screen, and
    /// the world draws it wherever the view is. False here.
    virtual bool isOnView() const { return false; }

    /// Writes attribute groups as "key:value," items. attr "" writes the groups
    /// modified since they were last written, "ALL" every group, any other attr
    /// the groups whose word ("POSITION,") occurs in it. Writing a group lowers
    /// its modified flag. Values read back exactly: text is escaped, floats
    /// are written in full (see attributeText.h).
    virtual std::string serialize(std::string attr = "");
    /// Reads what serialize wrote, in one pass over str; absent keys leave
    /// their attributes as they are, and the empty string changes nothing.
    /// Values that cannot be taken (not finite, out of range) are refused
    /// with a warning. An id is taken even when another live object holds
    /// it: the two then share it (a copy kept in step with an object
    /// elsewhere carries that object's id; the engine finds no object by
    /// id), and the counter moves past it as setId does. An id outside 0 to
    /// MAX_READ_ID is refused. Always 0.
    virtual int deserialize(std::string str);

    /// Every attribute as serialize("ALL") writes them, with the modified
    /// flags left as they were: a look at the object that changes nothing
    /// serialize("") writes next. A class with flags of its own keeps them too.
    virtual std::string describe();
    /// Adds what the object is to a fingerprint of the world: its id, type,
    /// position, velocity, acceleration, box, solidness, altitude and
    /// animation, then hashFields().
    void hashState(StateHash& hash) const;
    /// A class whose own fields change how the game plays (a score, lives,
    /// countdowns) adds them here, so that a replay that drifts in them is
    /// caught at once. The base adds nothing.
    virtual void hashFields(StateHash& hash) const;

    /// Whether any attribute, or the given one, changed since last cleared.
    virtual bool isModified() const;
    virtual bool isModified(ObjectAttribute attribute) const;

    /// Unique among the objects made since start-up (particles all have 0).
    int getId() const { return id; }
    /// A game's name for the kind of object; the world lists objects by it.
    std::string getType() const { return type; }
    bool isActive() const { return is_active; }
    bool isVisible() const { return is_visible; }
    /// The collision box, relative to the position. A new object's is
    /// 0.99 x 0.99 cells with its corner at (-0.5, -0.5): just under one
    /// cell, about centred on the position (setSprite gives the sprite's).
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
    /// HARD for a new object.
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
    /// Whether a pause of the game holds the object (see
    /// GameManager::setPaused()); every object's is at first.
    bool isPausable() const { return pausable; }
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
    /// HARD, SOFT or SPECTRAL; -1 (and a log line) for any other value.
    int setSolidness(Solidness new_solidness);
    /// The collision box, in cells relative to the position.
    void setBox(Box new_box);
    /// Direction and speed from a velocity in cells per step.
    void setVelocity(Vector new_velocity);
    void setAcceleration(Vector new_acceleration);
    void setNoSoft(bool new_no_soft = true);
    void setAvoidCollisions(bool new_avoid_collisions = true);
    /// An object that is not pausable goes on hearing its step, keyboard and
    /// mouse events while the game is paused, and its animation runs: a
    /// pause screen that resumes the game, a network session that keeps its
    /// peers. Not an attribute: it is neither written nor hashed.
    void setPausable(bool new_pausable = true) { pausable = new_pausable; }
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

    /// Numbers the next object 1 again, so that a recorded session and its
    /// replay number their objects alike even in one program. Only for an
    /// empty world: ids must stay unique among live objects.
    static void restartIds();

  protected:
    /// Raises or clears an attribute's modified flag.
    void setModified(ObjectAttribute attribute, bool value = true);
    /// For objects that use up no id (particles): gives the id the last
    /// construction took back to the counter. Call it in the constructor,
    /// before any other object is made.
    static void giveBackId();
    /// What deserialize does with text already split: derived classes that
    /// read items of their own split the text once and read both.
    void readItems(const KeyValueList& items);

  private:
    // Points the direction at the current path node, keeping the speed.
    void headForCurrentNode();
    // Takes the search out of the PathManager, if it is still there, and
    // deletes it.
    void discardPathFind();

    // Serialization (ObjectText.cpp): whether serialize(attr) writes a
    // group, lowering its flag if so, the writers of groups of more than one
    // item, and the readers.
    bool writesGroup(std::string_view attr, std::string_view word, ObjectAttribute attribute);
    void writeEvents(std::string& out) const;
    void writeShape(std::string& out) const;
    void writePath(std::string& out) const;
    void readId(const ItemReader& in);
    void readEvents(const ItemReader& in);
    void readBox(const ItemReader& in);
    void readPosition(const ItemReader& in);
    void readVelocity(const ItemReader& in);
    void readAcceleration(const ItemReader& in);
    void readShape(const ItemReader& in);
    void readPath(const ItemReader& in);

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
    bool pausable = true;

    // The spatial index keeps here where it last filed the object, to skip
    // a hash lookup per move; it checks the hint before trusting it, since
    // other indexes may hold the object too.
    friend class SpatialIndex;
    mutable int index_hint = -1;
};

} // namespace zv
