#pragma once
/// \class zv::NetworkManager
/// The engine's TCP connections. As a server the manager listens on a port
/// and accepts peers; as a client it connects to one. Either way each
/// connection joins one list, and a connection's socket index is its place
/// in that list (0 first; later ones move down when one closes).
///
/// Every message starts with a 4-byte header holding the message's whole
/// length in bytes, header included, as a signed 32-bit integer in the
/// machine's byte order; the body follows. The game loop announces each
/// complete waiting message as a DATA event (zv-network) without taking it:
/// a handler takes it with receive(), and a message nobody takes is
/// announced again. Peers are outside input: a peer announcing a length
/// outside 4 .. the maximum message size, or hanging up, is closed (with a
/// CLOSE event), so no peer can stall the loop or hold a slot forever.
/// Sends never block: what the socket cannot take at once waits in a
/// bounded queue that later frames send.

#include <string>
#include <vector>

#include "engine/core/Manager.h"

namespace zv {

/// The port of setServer() and connect() when none is given.
const std::string DEFAULT_PORT = "9876";
/// Servers listen on this machine only unless told otherwise.
const std::string DEFAULT_SERVER_ADDRESS = "127.0.0.1";
/// The length header in front of every message.
constexpr int MESSAGE_HEADER_BYTES = 4;

class NetworkManager : public Manager {
  public:
    static NetworkManager& getInstance();

    /// Started by the GameManager when the configuration turns networking on.
    int startUp() override;
    /// Closes every connection (each announced with index 0), keeps the
    /// listening socket.
    void shutDown() override;
    /// Accepts "zv-network", "zv-custom-network", "zv-keyboard-network" and
    /// "zv-mouse-network".
    bool isValid(std::string event_type) const override;

    /// Listens on address and port ("0": the system picks a free port, see
    /// getServerPort()). 0, or -1 when not started, already a server, or
    /// the port cannot be had.
    int setServer(std::string port = DEFAULT_PORT, std::string address = DEFAULT_SERVER_ADDRESS);
    /// Stops listening; connections already made stay.
    void closeServer();
    /// Whether the manager listens for peers.
    bool isServer() const;
    /// The port the server listens on, or -1 when not a server.
    int getServerPort() const;

    /// Most connections held at once, whether accepted or made; 1 at first.
    /// Lowering it closes nobody. -1 for a negative count.
    int setMaxSockets(int new_max_sockets);
    int getMaxSockets() const;
    /// The connections held now; their socket indexes are 0 to this - 1.
    int getNumConnections() const;

    /// Connects to a server and waits until it answers, so call it outside
    /// the game loop. The new socket index, or -1 when not started, at the
    /// limit or refused.
    int connect(std::string host, std::string port = DEFAULT_PORT);
    /// Accepts one waiting peer and sends ACCEPT: its socket index; -1 when
    /// nobody waits or at the limit (the peer is closed at once); -2 on an
    /// error or when not a server.
    int accept();

    /// Bytes that can be read from the connection now, or -1 (no such
    /// connection, or an error).
    int isData(int sock_index) const;
    /// Sends what the connection's queue still holds, then announces a
    /// complete waiting message: 1 if DATA was sent, 0 if not (or no such
    /// connection), -1 on an error or a bad header (then the connection is
    /// closed). The game loop calls it for every connection each frame.
    int genDataEvents(int sock_index);

    /// Sends a message of bytes body bytes (the header is added). 0 when
    /// sent or queued; -1 when no such connection, too long, the queue is
    /// full, or the socket failed.
    int send(int sock_index, const void* body, int bytes);
    /// Takes the announced message off the connection and copies its body
    /// into buffer: the body's size, or -1 (nothing announced, buffer too
    /// small: the message stays).
    int receive(int sock_index, void* buffer, int size);
    /// Bytes of messages still waiting to go out on the connection, or -1.
    int getQueuedBytes(int sock_index) const;

    /// Closes the connection and sends CLOSE; later connections move down
    /// one index. 0, or -1 when sock_index is out of range.
    int close(int sock_index);

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

  private:
    NetworkManager();

    struct Connection {
        int sock;
        // Longest message accepted from the peer, header included.
        int max_message;
        // Length of the complete message announced last, 0 when none.
        int announced = 0;
        // Header and body bytes not yet taken by the socket.
        std::string outgoing;
    };

    bool isConnected(int sock_index) const;
    // Appends a connection for sock and answers its index.
    int addConnection(int sock);
    // The longest message the socket can hold whole, up to the setting.
    int messageLimit(int sock) const;
    // Hands what the socket will take of the queue to it; -1 on an error.
    int flush(Connection& connection);
    int closeHungUp(int sock_index, int waiting);

    int sock = -1;
    std::vector<Connection> connections;
    int max_sockets = 1;
};

} // namespace zv
