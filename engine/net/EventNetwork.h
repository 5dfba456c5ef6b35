#pragma once
/// \class zv::EventNetwork
/// Something happened on a network connection: a connection was accepted or
/// made, a connection was closed, or a complete message is waiting. Sent by the
/// NetworkManager to the objects registered for "zv-network". The socket
/// index is the connection's place in the manager's list (0 first); bytes is
/// a message's whole length, its 4-byte header included.

#include "engine/core/Event.h"

namespace zv {

/// The type of an EventNetwork.
const std::string NETWORK_EVENT = "zv-network";
/// Types objects may register for with the NetworkManager; the engine
/// itself sends only "zv-network".
const std::string CUSTOM_NETWORK_EVENT = "zv-custom-network";
const std::string KEYBOARD_NETWORK_EVENT = "zv-keyboard-network";
const std::string MOUSE_NETWORK_EVENT = "zv-mouse-network";

/// The length header in front of every message: a DATA event's bytes
/// count it.
constexpr int MESSAGE_HEADER_BYTES = 4;

/// What happened on the connection.
enum NetworkLabel : int {
    UNDEFINED_NETWORK_LABEL = -1, ///< no label was given, or a bad one
    ACCEPT = 0,                   ///< a connection was accepted
    CONNECT = 1,                  ///< a connection begun by connect() was made
    CLOSE = 2,                    ///< a connection was closed
    DATA = 3,                     ///< a complete message is waiting
};

class EventNetwork : public Event {
  public:
    /// Socket index -1 and 0 bytes until set.
    explicit EventNetwork(int label = UNDEFINED_NETWORK_LABEL);

    /// A label outside -1 .. 3 is logged and stored as UNDEFINED_NETWORK_LABEL.
    void setLabel(int new_label);
    NetworkLabel getLabel() const;
    void setSocketIndex(int new_socket_index);
    /// The connection's index in the NetworkManager, valid while the event is
    /// handled; -1 when not set.
    int getSocketIndex() const;
    void setBytes(int new_bytes);
    /// For DATA, the waiting message's whole length in bytes, header
    /// included; 0 for the other labels.
    int getBytes() const;

  private:
    NetworkLabel label = UNDEFINED_NETWORK_LABEL;
    int socket_index = -1;
    int bytes = 0;
};

} // namespace zv
