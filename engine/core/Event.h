#pragma once
/// \class zv::Event
/// Base of every event. Events are short-lived values made by their producer
/// and passed by const pointer for the duration of one dispatch.

#include <string>

namespace zv {

/// The type of an event whose type was never set.
const std::string UNDEFINED_EVENT = "zv-undefined";

class Event {
  public:
    Event();
    virtual ~Event();

    /// The type string that names the kind of event, such as "zv-step"; the
    /// engine's own types begin with "zv-", a game's may be any other text.
    std::string getType() const;
    void setType(std::string new_type);

  private:
    std::string event_type = UNDEFINED_EVENT;
};

} // namespace zv
