/*
 * Routes events to the objects that registered for them and keeps each manager's started flag. The
 * table is two parallel arrays: event_list names an event type and the same row of obj_list holds
 * its objects, with only the rows below event_list_count in use. registerInterest() appends rows,
 * unregisterInterest() closes the gap when one empties, and onEvent() looks the row up and
 * dispatches. The table methods don't look at the started flag.
 */
#include "engine/core/Manager.h"

#include <utility>

#include "engine/core/Event.h"
#include "engine/core/LogManager.h"
#include "engine/world/Object.h"

namespace zv {

namespace {

// The row holding the event type, or -1.
int findRow(const std::string* event_list, int event_list_count, const std::string& event_type) {
    for (int row = 0; row < event_list_count; row++)
        if (event_list[row] == event_type) return row;
    return -1;
}

} // namespace

Manager::Manager() = default;

Manager::~Manager() = default;

// The base accepts no event type, so registerInterest() returns -1 and onEvent() returns 0 unless
// a derived class overrides this.
bool Manager::isValid(std::string /*event_type*/) const {
    return false;
}

int Manager::startUp() {
    // A second start is only logged, at level 1, which the initial log level of 0 leaves out; the
    // call still returns 0.
    if (is_started)
        LogManager::getInstance().writeLog(1, "Manager::startUp(): Warning! %s already started.",
                                           type.c_str());
    is_started = true;
    return 0;
}

void Manager::shutDown() {
    if (!is_started)
        LogManager::getInstance().writeLog(1, "Manager::shutDown(): Warning! %s not started.",
                                           type.c_str());
    is_started = false;
}

std::string Manager::getType() const {
    return type;
}

void Manager::setType(std::string new_type) {
    type = std::move(new_type);
}

bool Manager::isStarted() const {
    return is_started;
}

int Manager::alreadyStarted() const {
    // Written without a level, so setLogLevel() can't hide it, unlike the warnings in startUp()
    // and shutDown().
    LogManager::getInstance().writeLog("%s::startup(): Warning! %s already started.", type.c_str(),
                                       type.c_str());
    return -1;
}

int Manager::notStarted() const {
    LogManager::getInstance().writeLog("%s not started!", type.c_str());
    return -1;
}

bool Manager::reaches(const Object* /*p_o*/) const {
    return true;
}

int Manager::onEvent(const Event* p_event) const {
    const std::string event_type = p_event->getType();
    if (event_type == UNDEFINED_EVENT) {
        LogManager::getInstance().writeLog(
            1, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.", type.c_str(),
            event_type.c_str());
        return 0;
    }
    if (!isValid(event_type)) {
        LogManager::getInstance().writeLog(
            1, "Manager(%s)::onEvent(): Error! Event type %s not valid.", type.c_str(),
            event_type.c_str());
        return 0;
    }
    int row = findRow(event_list, event_list_count, event_type);
    // No row means no object has registered for this type, which is not an error.
    if (row < 0) return 0;
    // Walk a copy: handlers may register or unregister while we dispatch.
    const ObjectList interested = obj_list[row];
    int count = 0;
    for (Object* p_o : interested) {
        // Both conditions are tested at each object's turn, so one that an earlier handler
        // deactivated is skipped and not counted.
        if (!p_o->isActive() || !reaches(p_o)) continue;
        p_o->eventHandler(p_event);
        count++;
    }
    return count;
}

int Manager::registerInterest(Object* p_o, std::string event_type) {
    if (!isValid(event_type)) {
        LogManager::getInstance().writeLog(
            "Manager(%s)::registerInterest(): Event '%s' not valid for this Manager", type.c_str(),
            event_type.c_str());
        return -1;
    }
    int row = findRow(event_list, event_list_count, event_type);
    // A type that already has a row is served even when the table is full; only a new type needs a
    // free row.
    if (row >= 0) return obj_list[row].insert(p_o);
    if (event_list_count == MAX_EVENTS) return -1;
    event_list[event_list_count] = std::move(event_type);
    obj_list[event_list_count].clear();
    if (obj_list[event_list_count].insert(p_o) != 0) return -1;
    // The row counts only after its first insert succeeded, so a failed insert leaves the table in
    // use unchanged.
    event_list_count++;
    return 0;
}

int Manager::unregisterInterest(Object* p_o, std::string event_type) {
    int row = findRow(event_list, event_list_count, event_type);
    if (row < 0 || obj_list[row].remove(p_o) != 0) return -1;
    if (!obj_list[row].isEmpty()) return 0;
    // The row emptied: close the gap so rows stay in first-registered order.
    for (int later = row + 1; later < event_list_count; later++) {
        // With types A, B, C and A just emptied, B moves to row 0 and C to row 1; the count drops
        // to 2 and the stale copy of C's list in row 2 is cleared.
        event_list[later - 1] = std::move(event_list[later]);
        obj_list[later - 1] = obj_list[later];
    }
    event_list_count--;
    obj_list[event_list_count].clear();
    return 0;
}

} // namespace zv
