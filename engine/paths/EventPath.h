#pragma once
/// \class zv::EventPath
/// Sent straight to an object when its path search ends: the status says
/// whether a path was found, and the path holds its cells as positions, from
/// the start cell to the destination cell (empty when there is none).

#include "engine/core/Event.h"
#include "engine/world/Path.h"

namespace zv {

/// The type of an EventPath.
const std::string PATH_EVENT = "zv-path";

/// What a search reports: NO_PATH and PATH_FOUND end it; STILL_SEARCHING is
/// never sent.
enum PathStatus {
    NO_PATH = 0,
    STILL_SEARCHING = 1,
    PATH_FOUND = 2,
};

class EventPath : public Event {
  public:
    /// NO_PATH with an empty path.
    EventPath();
    EventPath(int init_status, Path init_path);

    /// A PathStatus: NO_PATH or PATH_FOUND.
    int getStatus() const;
    void setStatus(int new_status);
    Path getPath() const;
    void setPath(Path new_path);

  private:
    int status = NO_PATH;
    Path path;
};

} // namespace zv
