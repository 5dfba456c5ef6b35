#pragma once
// Base of every event. Events are short-lived values made by their producer
// and passed by const pointer for the duration of one dispatch.

#include <string>

namespace zv {

const std::string UNDEFINED_EVENT = "zv-undefined";

class Event {
  public:
    Event();
    virtual ~Event();

    std::string getType() const;
    void setType(std::string new_type);

  private:
    std::string event_type = UNDEFINED_EVENT;
};

} // namespace zv
