/*
 * Holds what a network event reports, with the label checked on its way in while socket index and
 * byte count are stored as given.
 */
#include "engine/net/EventNetwork.h"

#include "engine/core/LogManager.h"

namespace zv {

EventNetwork::EventNetwork(int label) {
    setType(NETWORK_EVENT);
    setLabel(label);
}

void EventNetwork::setLabel(int new_label) {
    // The check needs the labels to run without gaps up to DATA; one added after it would be
    // stored as undefined until this bound moves.
    if (new_label < UNDEFINED_NETWORK_LABEL || new_label > DATA) {
        LogManager::getInstance().writeLog("EventNetwork::setLabel(): Undefined type (%d).",
                                           new_label);
        new_label = UNDEFINED_NETWORK_LABEL;
    }
    label = static_cast<NetworkLabel>(new_label);
}

NetworkLabel EventNetwork::getLabel() const {
    return label;
}

void EventNetwork::setSocketIndex(int new_socket_index) {
    socket_index = new_socket_index;
}

int EventNetwork::getSocketIndex() const {
    return socket_index;
}

void EventNetwork::setBytes(int new_bytes) {
    bytes = new_bytes;
}

int EventNetwork::getBytes() const {
    return bytes;
}

} // namespace zv
