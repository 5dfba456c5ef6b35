#pragma once
/// \class zv::NetworkManager
/// The engine's TCP connections. As a server the manager listens on a port
/// and accepts peers; as a client it connects to one. Either way each
/// connection joins one list, and a connection's socket index is its place
/// in that list (0 first; later ones move down when one closes).
///
/// Every message starts with a 4-byte header holding the message's whole
/// length in bytes, header included, as a signed 32-bit integer in the
/// machine's byte order; the body follows. Once per frame the game loop
/// (serveFrame) accepts every waiting peer, reads each connection once into
/// its own buffer and announces each complete message as a DATA event
/// (zv-network) without taking it: a handler takes it with receive(), and
/// a message nobody takes is announced again in the next frame.
///
/// Peers are outside input, and no peer can hold a slot for ever: a peer
/// announcing a length outside 4 .. the maximum message size is closed; so
/// is one that leaves a begun message unfinished past "message_timeout"
/// milliseconds, or, when "idle_timeout" is set, sends nothing for that
/// long. A peer that shuts only its writing side (a half-close) has said
/// all it will say but can still be answered: its messages are announced,
/// what is sent to it goes out, and it is closed once everything it sent
/// was taken, everything sent to it left, and "message_timeout" passed
/// without either; a peer that finished without a message is closed at once. Every such close sends
/// CLOSE and writes a log line. Sends never block: what the socket cannot take at once waits in a
/// bounded queue that later frames send, and connect() never waits for the
/// server.
///
/// What reaches the world outside goes through a transport
/// (NetworkTransport): the sockets (SocketTransport) unless another is set,
/// such as a recording being replayed, which needs no peer. A tap
/// (NetworkTap), when set, sees what the network told the game where the
/// manager hands it out: the events peers caused, the answers of the calls
/// that depend on peers (accept, connect, setServer, getServerPort,
/// serveFrame, genDataEvents, isData, send, getQueuedBytes) and the
/// messages taken. A session is recorded there.

#include <memory>
#include <string>

#include "engine/core/Manager.h"
// MESSAGE_HEADER_BYTES, the header in front of every message.
#include "engine/net/EventNetwork.h"

namespace zv {

class NetworkTap;
class NetworkTransport;
class SocketTransport;

/// The port of setServer() and connect() when none is given.
const std::string DEFAULT_PORT = "9876";
/// Servers listen on this machine only unless told otherwise.
const std::string DEFAULT_SERVER_ADDRESS = "127.0.0.1";

class NetworkManager : public Manager {
  public:
    static NetworkManager& getInstance();

    /// Started by the GameManager when the configuration turns networking on.
    int startUp() override;
    /// Closes every connection (each announced with index 0), keeps the
    /// listening socket; the sockets are the transport again.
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

    /// Starts connecting to a server and returns at once with the new
    /// socket index. A later frame completes it with a CONNECT event, or
    /// closes it with a CLOSE event and a log line naming the reason
    /// (refused, unreachable, or no answer within "connect_timeout"
    /// milliseconds). What is sent meanwhile waits in the queue. -1 when not
    /// started, at the limit, or the host cannot be looked up. A numeric
    /// address is used as it is; a host name is looked up first, which may
    /// wait for the system's resolver.
    int connect(std::string host, std::string port = DEFAULT_PORT);
    /// Accepts one waiting peer and sends ACCEPT: its socket index; -1 when
    /// nobody waits or at the limit (the peer is closed at once, with a log
    /// line); -2 on an error or when not a server.
    int accept();

    /// The network's share of a game-loop frame: accepts every waiting peer
    /// (up to the free slots; the rest are refused), completes connects,
    /// sends queued bytes, reads each connection once and closes those past
    /// a time limit; then announces complete messages, round after round,
    /// until none is left or budget microseconds have passed. A message
    /// nobody takes is announced once per frame. Returns 1 when the budget
    /// ran out with complete messages still unannounced, else 0.
    int serveFrame(int budget);

    /// Bytes that can be read from the connection now, those read into its
    /// buffer and not yet taken included, or -1 (no such connection, or an
    /// error).
    int isData(int sock_index) const;
    /// For use outside the game loop: serves the one connection as
    /// serveFrame() does (reading only when no complete message is already
    /// read), then announces the complete message at its front, whether or
    /// not it was announced before: 1 if DATA was sent, 0 if not (or no
    /// such connection, or it closed), -1 on an error, a bad header or a
    /// time limit (then the connection is closed).
    int genDataEvents(int sock_index);

    /// Sends a message of bytes body bytes (the header is added). 0 when
    /// sent or queued; -1 when no such connection, too long, the queue is
    /// full, or the socket failed.
    int send(int sock_index, const void* body, int bytes);
    /// Takes the announced message off the connection and copies its body
    /// into buffer: the body's size, or -1 (nothing announced, buffer too
    /// small: the message stays). The message is already in memory: this
    /// never waits and never fails for the socket's sake.
    int receive(int sock_index, void* buffer, int size);
    /// Bytes of messages still waiting to go out on the connection, or -1.
    int getQueuedBytes(int sock_index) const;

    /// Closes the connection and sends CLOSE; later connections move down
    /// one index. What waits in its queue is handed to the socket first, as
    /// far as it takes it at once. 0, or -1 when sock_index is out of range.
    int close(int sock_index);

    /// For transports: announces an event that peers or the system caused
    /// (ACCEPT, CONNECT, DATA, or the CLOSE of a connection lost), which the
    /// tap sees first.
    void deliver(int label, int sock_index, int bytes) const;
    /// Where the connections go from now on: null, the sockets. Set it while
    /// no connection is open; it serves until shutDown(). Not owned.
    void setTransport(NetworkTransport* new_transport);
    /// Shows tap what the network tells the game; null: no tap. Not owned.
    void setTap(NetworkTap* new_tap);

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

  private:
    // The sockets answer "NetworkManager not started!" for the manager.
    friend class SocketTransport;

    NetworkManager();
    ~NetworkManager() override;

    // The answer of a call that depends on peers, shown to the tap.
    int answered(int answer) const;

    std::unique_ptr<SocketTransport> sockets;
    NetworkTransport* transport;
    NetworkTap* tap = nullptr;
    int max_sockets = 1;
};

} // namespace zv
