#pragma once
/// \class zv::SceneGraph
/// The world's index of its objects: active, solid, visible by altitude,
/// inactive, and active by type. Owned by the WorldManager. Object setters
/// call the update operations before they change the attribute, so the old
/// value is still readable here. Queries return copies. Objects come and go
/// without a walk over the lists; the solid ones are indexed by place.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Box.h"
#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"
#include "engine/world/detail/IndexedObjectList.h"
#include "engine/world/detail/SpatialIndex.h"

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
    /// The solid objects other than p_exclude whose world box intersects box,
    /// in the order of solidObjects.
    ObjectList solidObjectsTouching(const Object* p_exclude, const Box& box) const;
    /// Changes whenever a solid object comes, goes, moves, changes its box or
    /// turns between HARD and SOFT; never repeats.
    std::uint64_t getSolidVersion() const { return solid_objects.getVersion(); }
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
    /// Called by Object after its position or box changed, unlike the updates
    /// above: the index files the object under its new world box.
    void updateWorldBox(const Object* p_o);

  private:
    IndexedObjectList objects;
    SpatialIndex solid_objects;
    IndexedObjectList visible_objects[MAX_ALTITUDE + 1];
    IndexedObjectList inactive_objects;
    std::map<std::string, IndexedObjectList> type_map;
};

} // namespace zv
