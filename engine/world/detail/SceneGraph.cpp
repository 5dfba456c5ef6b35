/*
 * Files each object under its current attributes: an inactive one sits in the inactive list alone,
 * while an active one sits in the main list, in the list of its type and, when solid or visible,
 * in the spatial index or an altitude layer. Insertion and removal read those attributes from the
 * object to choose the lists; the update functions compare the stored value with the new one and
 * move the object between lists. This works only while the attributes still match the lists the
 * object was filed in. Queries build a fresh list, so a caller may add or remove objects while
 * walking the result.
 */
#include "engine/world/detail/SceneGraph.h"

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"

namespace zv {

namespace {

using TypeMap = std::map<std::string, IndexedObjectList>;
using Layers = IndexedObjectList[MAX_ALTITUDE + 1];

// Both ends are included. The layer array has MAX_ALTITUDE + 1 elements, so this check must come
// before an altitude is used as an index.
bool validAltitude(int altitude) {
    return altitude >= MIN_ALTITUDE && altitude <= MAX_ALTITUDE;
}

// At shut-down objects go in bulk and the lists are torn down with them:
// failures then stay quiet.
bool gameOver() {
    return GameManager::getInstance().getGameOver();
}

// A failed list operation: writes its line (format with the object's type)
// and counts as a failure, unless the game is over.
bool failed(int result, const char* format, const Object* p_o) {
    // A result of 0 is success and anything else a failure. The format needs exactly one %s, as
    // the type name is the only argument passed on.
    if (result == 0 || gameOver()) return false;
    LogManager::getInstance().writeLog(format, p_o->getType().c_str());
    return true;
}

// The layer operations fail for an altitude outside the layers.
int insertVisible(Layers& layers, Object* p_o) {
    int altitude = p_o->getAltitude();
    return validAltitude(altitude) ? layers[altitude].insert(p_o) : -1;
}

// Looks only in the layer of the altitude the object reports now, so it must run before a new
// altitude is stored; otherwise the entry would stay behind in the old layer.
int removeVisible(Layers& layers, Object* p_o) {
    int altitude = p_o->getAltitude();
    return validAltitude(altitude) ? layers[altitude].remove(p_o) : -1;
}

// Removal never creates a type's list; a missing one is a failure.
int removeTyped(TypeMap& type_map, Object* p_o, const std::string& type) {
    // Uses find because operator[] would add an empty list for an unknown type. A list that loses
    // its last object stays in the map, empty.
    auto entry = type_map.find(type);
    return entry == type_map.end() ? -1 : entry->second.remove(p_o);
}

} // namespace

int SceneGraph::startUp() {
    type_map.clear();
    LogManager::getInstance().writeLog(1, "Scenegraph configuration: SIMPLE");
    return 0;
}

void SceneGraph::shutDown() {
    // From here on removeObject answers -1 for an active object, because its type list is gone;
    // objects that are to leave without an error have to go first.
    type_map.clear();
}

int SceneGraph::insertObject(Object* p_o) {
    // Inactive objects go in this list alone, even when solid or visible; updateActive enters them
    // in the others once they become active.
    if (!p_o->isActive()) return inactive_objects.insert(p_o);
    LogManager& log = LogManager::getInstance();
    if (objects.insert(p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
                     p_o->getId());
        return -1;
    }
    // operator[] creates the list when this is the first object of its type.
    if (type_map[p_o->getType()].insert(p_o) == -1) {
        log.writeLog(
            "SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
            p_o->getId());
        return -1;
    }
    if (p_o->isSolid() && solid_objects.insert(p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
                     p_o->getId());
        return -1;
    }
    // A hidden object is fully filed at this point; updateVisible adds it to a layer when it is
    // shown.
    if (!p_o->isVisible()) return 0;
    if (!validAltitude(p_o->getAltitude())) {
        log.writeLog("SceneGraph::insertObject(): Warning! Altitude %d not in range [%d,%d]",
                     p_o->getAltitude(), MIN_ALTITUDE, MAX_ALTITUDE);
        return -1;
    }
    if (visible_objects[p_o->getAltitude()].insert(p_o) == -1) {
        log.writeLog("SceneGraph::insertObject(): Error! unable to insert visible object (id %d)",
                     p_o->getId());
        return -1;
    }
    return 0;
}

int SceneGraph::removeObject(Object* p_o) {
    bool any_failed = false;
    // The attributes choose the lists just as they did on insertion, so they must not have changed
    // since without the matching update call.
    if (!p_o->isActive()) {
        any_failed = inactive_objects.remove(p_o) == -1;
    } else {
        // Every list is tried, whatever an earlier removal answered.
        any_failed |= objects.remove(p_o) == -1;
        any_failed |= removeTyped(type_map, p_o, p_o->getType()) == -1;
        if (p_o->isVisible()) any_failed |= removeVisible(visible_objects, p_o) == -1;
        if (p_o->isSolid()) any_failed |= solid_objects.remove(p_o) == -1;
    }
    if (!any_failed) return 0;
    LogManager::getInstance().writeLog(
        "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.", p_o->getId(),
        static_cast<const void*>(p_o));
    return -1;
}

ObjectList SceneGraph::activeObjects() const {
    return objects.toList();
}

ObjectList SceneGraph::inactiveObjects() const {
    return inactive_objects.toList();
}

ObjectList SceneGraph::solidObjects() const {
    return solid_objects.toList();
}

// Compares against the boxes as last filed, so a moved object is found at its new place only after
// updateWorldBox. A null p_exclude leaves nothing out.
ObjectList SceneGraph::solidObjectsTouching(const Object* p_exclude, const Box& box) const {
    return solid_objects.touching(p_exclude, box);
}

ObjectList SceneGraph::visibleObjects(int altitude) const {
    if (!validAltitude(altitude)) {
        LogManager::getInstance().writeLog(
            "SceneGraph::visibleObjects(): Warning! altitude %d not in [%d,%d].", altitude,
            MIN_ALTITUDE, MAX_ALTITUDE);
        return ObjectList();
    }
    return visible_objects[altitude].toList();
}

ObjectList SceneGraph::objectsOfType(std::string type) const {
    auto entry = type_map.find(type);
    return entry == type_map.end() ? ObjectList() : entry->second.toList();
}

int SceneGraph::updateActive(Object* p_o, bool new_active) {
    // Without this check, activating an active object would list it twice.
    if (new_active == p_o->isActive()) return 0;
    bool any_failed = false;
    // Each removal runs even if an earlier one failed, so that no list keeps the object while it
    // is also among the inactive ones.
    if (!new_active) {
        any_failed |=
            failed(objects.remove(p_o),
                   "SceneGraph::updateActive(): remove object (%s) failed for objects!", p_o);
        // The type map is the one index that counts even at game over.
        any_failed |= removeTyped(type_map, p_o, p_o->getType()) == -1;
        if (p_o->isVisible())
            any_failed |= failed(removeVisible(visible_objects, p_o),
                                 "SceneGraph::updateActive(): remove visible object (%s) failed "
                                 "for visible_objects!",
                                 p_o);
        if (p_o->isSolid())
            any_failed |= failed(
                solid_objects.remove(p_o),
                "SceneGraph::updateActive(): remove object (%s) failed for solid_objects!", p_o);
        any_failed |= failed(
            inactive_objects.insert(p_o),
            "SceneGraph::updateActive(): insert object (%s) failed for inactive_objects!", p_o);
        return any_failed ? -1 : 0;
    }
    any_failed |= failed(objects.insert(p_o),
                         "SceneGraph::updateActive(): insert Object (%s) failed for objects!", p_o);
    if (type_map[p_o->getType()].insert(p_o) == -1) {
        LogManager::getInstance().writeLog(
            "SceneGraph::updateActive(): Error! insert Object (%s) failed for type map!",
            p_o->getType().c_str());
        return -1;
    }
    // An inactive object can hold an altitude out of range, since updateAltitude does not check it
    // then; it shows up here as a failed insertion.
    if (p_o->isVisible())
        any_failed |= failed(
            insertVisible(visible_objects, p_o),
            "SceneGraph::updateActive(): insert Object (%s) failed for visible_objects!", p_o);
    if (p_o->isSolid())
        any_failed |=
            failed(solid_objects.insert(p_o),
                   "SceneGraph::updateActive(): insert object (%s) failed for solid_objects!", p_o);
    any_failed |=
        failed(inactive_objects.remove(p_o),
               "SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!", p_o);
    return any_failed ? -1 : 0;
}

int SceneGraph::updateVisible(Object* p_o, bool new_visible) {
    // Inactive objects are in no layer.
    if (!p_o->isActive() || new_visible == p_o->isVisible()) return 0;
    bool any_failed =
        new_visible
            ? failed(insertVisible(visible_objects, p_o),
                     "SceneGraph::updateVisible(): unable to add visible object (%s)", p_o)
            : failed(removeVisible(visible_objects, p_o),
                     "SceneGraph::updateVisible(): unable to remove visible object (%s)", p_o);
    return any_failed ? -1 : 0;
}

int SceneGraph::updateAltitude(Object* p_o, int new_altitude) {
    // An inactive object is in no layer; updateActive reads whatever altitude it has by then.
    if (!p_o->isActive()) return 0;
    LogManager& log = LogManager::getInstance();
    // Both altitudes are checked before any list is touched, so a refused change leaves the object
    // in its old layer.
    if (!validAltitude(new_altitude)) {
        log.writeLog("SceneGraph::updateAltitude(): New altitude %d not in [%d,%d]!  No update.",
                     new_altitude, MIN_ALTITUDE, MAX_ALTITUDE);
        return -1;
    }
    int old_altitude = p_o->getAltitude();
    if (!validAltitude(old_altitude)) {
        log.writeLog("SceneGraph::updateAltitude(): Old altitude %d not in [%d,%d]! This is "
                     "unxepected. No update.",
                     old_altitude, MIN_ALTITUDE, MAX_ALTITUDE);
        return -1;
    }
    if (!p_o->isVisible()) return 0;
    if (visible_objects[old_altitude].remove(p_o) == -1 && !gameOver()) {
        log.writeLog("SceneGraph::updateAltitude(): remove from old altitude (%d) failed!",
                     old_altitude);
        return -1;
    }
    // Insertion appends, so the object becomes the last of its new layer. Setting altitude 1 on an
    // object already at 1 also moves it behind the others there.
    if (visible_objects[new_altitude].insert(p_o) == -1) {
        log.writeLog("SceneGraph::updateAltitude()): insert visible object at altitude %d failed!",
                     new_altitude);
        return -1;
    }
    return 0;
}

int SceneGraph::updateSolidness(Object* p_o, Solidness new_solidness) {
    if (!p_o->isActive()) return 0;
    // isSolid still gives the old state below, so the two together tell the cases apart: SOFT to
    // spectral removes, spectral to HARD inserts, HARD to SOFT keeps the entry.
    bool becomes_solid = new_solidness == HARD || new_solidness == SOFT;
    if (p_o->isSolid() && !becomes_solid) {
        // Reported, yet the object may still turn spectral.
        failed(solid_objects.remove(p_o),
               "SceneGraph::updateSolidness(): unable to remove solid object (%s)", p_o);
        return 0;
    }
    if (!p_o->isSolid() && becomes_solid && solid_objects.insert(p_o) == -1 && !gameOver()) {
        LogManager::getInstance().writeLog(
            "SceneGraph::updateSolidness(): Error! unable to insert solid object");
        return -1;
    }
    // HARD to SOFT or back: the entries stay, but what blocks changes.
    if (p_o->isSolid() && becomes_solid) solid_objects.markChanged();
    return 0;
}

int SceneGraph::updateType(Object* p_o, std::string new_type) {
    // The type map holds active objects only.
    if (!p_o->isActive()) return 0;
    LogManager& log = LogManager::getInstance();
    // Looks under the old type, which the object must still report. If it is not there, nothing is
    // inserted, so it cannot end up under two types.
    if (removeTyped(type_map, p_o, p_o->getType()) == -1) {
        log.writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s",
                     p_o->getId(), p_o->getType().c_str());
        return -1;
    }
    if (type_map[new_type].insert(p_o) == -1) {
        log.writeLog("SceneGraph::updateType(): Error! Unable to insert Object (%d) type %s",
                     p_o->getId(), new_type.c_str());
        return -1;
    }
    return 0;
}

void SceneGraph::updateWorldBox(const Object* p_o) {
    // Reads the box from the object again, hence the call after the change. An object that is not
    // in the solid index is ignored, so callers need not check for solidness.
    solid_objects.refile(p_o);
}

} // namespace zv
