#pragma once
/// \class zv::WorldManager
/// Owns the game world: moves every active object each step with collision
/// events, deletes the objects marked for deletion, and draws the visible
/// ones layer by layer. Boundary and view are boxes in world units.

#include <memory>
#include <unordered_set>

#include "engine/core/Box.h"
#include "engine/core/Manager.h"
#include "engine/world/ObjectList.h"

namespace zv {

class SceneGraph;

class WorldManager : public Manager {
  public:
    /// The one world manager, made on first use.
    static WorldManager& getInstance();

    int startUp() override;
    /// Deletes every object still in the world.
    void shutDown() override;
    /// Refuses input and step events, and the two it sends by itself.
    bool isValid(std::string event_type) const override;

    /// Called by Object's constructor and destructor only.
    int insertObject(Object* p_o);
    int removeObject(Object* p_o);

    /// The one way to delete an object: it goes at the end of the next update.
    int markForDelete(Object* p_o);

    /// Active objects, followed by the inactive ones if asked for.
    ObjectList getAllObjects(bool include_inactive = false) const;
    /// The active objects of that type.
    ObjectList objectsOfType(std::string type) const;
    /// Solid objects other than p_o that p_o would touch at where.
    ObjectList getCollisions(const Object* p_o, Vector where) const;
    /// Moves the object to where (world cells), sending both objects an
    /// EventCollision for each solid object it touches there and the object an
    /// EventOut when it leaves the boundary. 0 moved; -1, and the object stays
    /// where it was, when something it touches there blocks it after the
    /// collision events: a HARD object against a HARD one, or an object with
    /// no_soft against a SOFT one. A HARD object that avoids collisions first
    /// tries to slide around what it meets, and answers -1 if it cannot.
    int moveObject(Object* p_o, Vector where);

    /// One step of the world: moves every active object by its velocity, runs
    /// path following and acceleration, and deletes the objects marked for
    /// deletion. Called by the game loop. While the game is paused
    /// (GameManager::setPaused()) it does nothing: the world stands still,
    /// and what was marked goes once the game goes on.
    void update();
    /// Draws the visible objects that overlap the view, lowest altitude
    /// first; paused, each shows the frame its animation stopped at.
    void draw();

    /// The world, in cells: leaving it sends an EventOut.
    Box getBoundary() const;
    void setBoundary(Box new_boundary);
    /// The part of the world on screen, in cells.
    Box getView() const;
    void setView(Box new_view);
    /// Centres the view on the position, kept inside the boundary.
    void setViewPosition(Vector view_pos);
    /// How far (fractions of the view, 0 to 1) a followed object may move from
    /// the view's centre before the view moves with it.
    void setViewSlack(Vector new_view_slack);
    Vector getViewSlack() const;
    /// The object the view follows, or null to stop following.
    void setViewFollowing(Object* p_new_view_following);
    Object* getViewFollowing() const;

    /// For Object's setters, which tell the scene graph before they change
    /// an attribute.
    SceneGraph& getSceneGraph();

    ~WorldManager() override;

    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

  private:
    WorldManager();

    // Obstacle avoidance: finds a sliding target along the obstacle's face.
    // Returns -1 if that target is blocked too.
    int avoidObstacle(Object* p_o, ObjectList& collisions, Vector& where) const;
    void followWithView(const Object* p_o);
    void forgetDeletions();

    // Behind a pointer so that its lists stay out of this header.
    std::unique_ptr<SceneGraph> p_scene_graph;
    ObjectList deletions;
    // The objects in deletions, so marking needs no search.
    std::unordered_set<const Object*> marked;
    Object* p_view_following = nullptr;
    Box boundary;
    Box view;
    Vector view_slack;
};

} // namespace zv
