/*
 * Steps an index along a list of nodes; once it equals the node count the path is done and
 * currentNode answers a default Vector.
 */
#include "engine/world/Path.h"

#include <utility>

namespace zv {

Path::Path(std::vector<Vector> init_nodes) : nodes(std::move(init_nodes)) {
}

Vector Path::currentNode() const {
    if (isDone()) return Vector();
    return nodes[index];
}

Path Path::next() {
    if (!isDone()) index++;
    return *this;
}

bool Path::isDone() const {
    return index >= getNodeCount();
}

int Path::getIndex() const {
    return index;
}

int Path::setIndex(int i) {
    if (i < 0 || i >= getNodeCount()) return -1;
    index = i;
    return 0;
}

void Path::clear() {
    nodes.clear();
    index = 0;
}

// On a done path the new node becomes current: with 2 nodes and index 2, a third makes isDone()
// false again.
void Path::addNode(Vector node) {
    nodes.push_back(node);
}

const std::vector<Vector>& Path::getNodes() const {
    return nodes;
}

int Path::getNodeCount() const {
    return static_cast<int>(nodes.size());
}

} // namespace zv
