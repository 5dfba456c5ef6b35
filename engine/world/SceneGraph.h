#pragma once
/// \class zv::SceneGraph
/// The world's index of its objects: active, solid, visible by altitude,
/// inactive, and active by type. Owned by the WorldManager. Object setters
/// call the update operations before they change the attribute, so the old
/// value is still readable here. Queries return copies.

#include <map>
#include <string>

#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"

namespace zv {

class SceneGraph {
  public:
    /// Starts with an empty type index; 0.
    int startUp();
    void shutDown();

    /// Enters the object in every list it belongs to; -1 if it cannot be added.
    int insertObject(Object* p_o);
    /// Takes the object out of every list; -1 if it was not in the graph.
    int removeObject(Object* p_o);

    ObjectList activeObjects() const;
    ObjectList inactiveObjects() const;
    ObjectList solidObjects() const;
    /// The solid objects without the copy, for walks during which no handler
    /// runs and nothing can change the list.
    const ObjectList& peekSolidObjects() const { return solid_objects; }
    /// The visible active objects of one drawing layer.
    ObjectList visibleObjects(int altitude) const;
    /// The active objects of that type.
    ObjectList objectsOfType(std::string type) const;

    /// Each moves the object between lists for the attribute's new value; -1
    /// when it is not where its old value says.
    int updateActive(Object* p_o, bool new_active);
    int updateVisible(Object* p_o, bool new_visible);
    int updateAltitude(Object* p_o, int new_altitude);
    int updateSolidness(Object* p_o, Solidness new_solidness);
    int updateType(Object* p_o, std::string new_type);

  private:
    ObjectList objects;
    ObjectList solid_objects;
    ObjectList visible_objects[MAX_ALTITUDE + 1];
    ObjectList inactive_objects;
    std::map<std::string, ObjectList> type_map;
};

} // namespace zv
