#pragma once
/// \class zv::SocketTransport
/// The network manager's own transport: TCP sockets through
/// engine/core/detail/PlatformSockets.h. It listens, accepts and connects without
/// waiting, reads each connection into an inbox of its own and frames the
/// messages there (a 4-byte length, header included, then the body), queues
/// what a socket cannot take at once, and closes a peer that breaks the
/// rules or the time limits; each operation answers as the NetworkManager
/// call it serves (see NetworkManager for the rules and the limits).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetworkTransport.h"
#include "engine/net/detail/Inbox.h"

namespace zv {

class NetworkManager;

class SocketTransport : public NetworkTransport {
  public:
    /// The manager it serves: its limits, its start-up and its events.
    explicit SocketTransport(NetworkManager& new_network);

    int listen(const std::string& port, const std::string& address) override;
    void stopListening() override;
    bool isListening() const override;
    int listeningPort() override;
    int connect(const std::string& host, const std::string& port) override;
    int accept() override;
    int serveFrame(int budget) override;
    int bytesWaiting(int sock_index) override;
    int serveOne(int sock_index) override;
    int send(int sock_index, const void* body, int bytes) override;
    int take(int sock_index, void* buffer, int size) override;
    int queuedBytes(int sock_index) override;
    int connectionCount() const override;
    void close(int sock_index) override;

    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

  private:
    struct Connection {
        int sock;
        // Longest message accepted from the peer, header included.
        int max_message = 0;
        // Until a connect() completes: "host port" for its log lines.
        std::string connecting_to;
        // The code of a connect that failed at once, reported next frame.
        int connect_error = 0;
        // Microseconds: when connect() began, when the peer last sent,
        // when the message at the front began to arrive (0: none is
        // partial), when a peer that finished sending was last served.
        int64_t connect_began = 0;
        int64_t heard = 0;
        int64_t partial_since = 0;
        int64_t finished_since = 0;
        bool peer_finished = false;
        // Whether a message of the peer was taken: then it may wait for an
        // answer after it finished sending.
        bool took_message = false;
        // Whether writing to the peer failed: it is closed at its next service.
        bool broken = false;
        // Length of the complete message announced last, 0 when none.
        int announced = 0;
        // Whether that message was announced in the current frame.
        bool announced_this_frame = false;
        Inbox inbox;
        // Header and body bytes not yet taken by the socket.
        std::string outgoing;
    };

    // What accepting one waiting peer came to.
    enum AcceptResult { ACCEPT_NOBODY = -1, ACCEPT_ERROR = -2, ACCEPT_REFUSED = -3 };
    int acceptOne();
    bool isConnected(int sock_index) const;
    // Appends a connection for sock and answers its index.
    int addConnection(int sock);
    // The longest message the socket can hold whole, up to the setting.
    int messageLimit(int sock) const;
    // Hands what the socket will take of the queue to it; -1 on an error.
    int flush(Connection& connection);
    // Everything a connection needs once per frame but its announcements:
    // 1 while it stays, 0 when it closed as a peer may, -1 when it closed
    // for an error or a broken rule.
    // Lazy, it reads only when no whole message is read already.
    int serve(int sock_index, bool lazy);
    int finishConnect(int sock_index, int64_t now);
    int readOnce(int sock_index, int64_t now, bool lazy);
    int enforceLimits(int sock_index, int64_t now);
    // Announces the front message if it is whole: 1 when DATA was sent, 0
    // when not, -1 when its header was bad (the connection is closed).
    int announceFront(int sock_index, bool again);
    bool hasUnannounced() const;
    int closeHungUp(int sock_index, int waiting);
    // Closes a connection for the peer's or the system's sake (announced),
    // not the game's.
    void drop(int sock_index);
    // Closes the socket and takes the connection off the list, unannounced.
    void release(int sock_index);

    NetworkManager& network;
    // The listening socket.
    int sock = -1;
    std::vector<Connection> connections;
};

} // namespace zv
