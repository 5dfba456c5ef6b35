#pragma once
/// \class zv::Path
/// Waypoints in world units and the index of the one being walked to.

#include <vector>

#include "engine/core/Vector.h"

namespace zv {

class Path {
  public:
    Path() = default;
    explicit Path(std::vector<Vector> nodes);

    /// The node at the index, or (0, 0) when the index is out of range.
    Vector currentNode() const;
    /// Advances the index (never beyond the node count); returns a copy.
    Path next();
    /// Whether the index is past the last node.
    bool isDone() const;
    int getIndex() const;
    /// -1 if i is negative or not less than the node count.
    int setIndex(int i);
    void clear();

    void addNode(Vector node);
    const std::vector<Vector>& getNodes() const;
    int getNodeCount() const;

  private:
    std::vector<Vector> nodes;
    int index = 0;
};

} // namespace zv
