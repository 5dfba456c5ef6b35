#pragma once
/// \class zv::Manager
/// Base of every engine service: a type name, a started flag and the
/// interest table that routes events to the objects that asked for them.
/// Managers are process-wide singletons reached through getInstance().

#include <string>

#include "engine/world/ObjectList.h"

namespace zv {

class Event;
class Object;

/// A manager holds interests for at most this many event types.
constexpr int MAX_EVENTS = 100;

class Manager {
  public:
    Manager();
    virtual ~Manager();

    /// Whether objects may register with this manager for the event type.
    virtual bool isValid(std::string event_type) const;
    /// Marks the manager started: derived managers acquire their resources first.
    /// Returns 0, or -1 (after a log line) when the manager cannot start.
    virtual int startUp();
    /// Marks the manager stopped: derived managers release their resources,
    /// in reverse order of startUp().
    virtual void shutDown();

    /// The manager's type name, as in its log lines ("WorldManager").
    std::string getType() const;
    void setType(std::string new_type);
    bool isStarted() const;

    /// Hands the event to every active interested object this manager
    /// reaches; returns how many.
    int onEvent(const Event* p_event) const;
    /// Adds the object to the event type's list (not owned). -1 when the type is
    /// not valid for this manager or the table is full.
    int registerInterest(Object* p_o, std::string event_type);
    /// -1 when the object was not registered for the event type.
    int unregisterInterest(Object* p_o, std::string event_type);

  protected:
    /// Whether the manager's events reach the object now: the default says
    /// yes; the game and input managers hold theirs back from the objects a
    /// pause holds.
    virtual bool reaches(const Object* p_o) const;

    /// The two answers every manager gives to a call at the wrong time:
    /// "\%s::startup(): Warning! \%s already started." and "\%s not started!".
    /// Both write their line and return -1.
    int alreadyStarted() const;
    int notStarted() const;

  private:
    std::string type = "Manager";
    int event_list_count = 0;
    std::string event_list[MAX_EVENTS];
    ObjectList obj_list[MAX_EVENTS];
    bool is_started = false;
};

} // namespace zv
