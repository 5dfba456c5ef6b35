#pragma once
/// \class zv::NetworkTransport
/// What the network manager does with the world outside: listen, accept,
/// connect, read, write and close, and the answers of the calls that depend
/// on peers. The manager hands each such call to its transport and passes
/// the answer on (its tap sees it there), so a transport answers as the
/// NetworkManager call named beside each operation says. The sockets are the
/// manager's own transport (SocketTransport); a recording being replayed is
/// another; a network simulator for tests would be a third. Connections are
/// the transport's: a connection's socket index is its place among them, 0
/// first, and later ones move down when one closes.
///
/// A transport announces what peers and the system cause, the ACCEPT of a
/// peer taken, the CONNECT of a connect made, the DATA of a message whole
/// and the CLOSE of a connection lost, through NetworkManager::deliver();
/// the manager itself announces the CLOSE of a close() the game asked for.
/// Messages are whole here: how they are framed on the way is the
/// transport's business.

#include <string>

namespace zv {

class NetworkTransport {
  public:
    virtual ~NetworkTransport() = default;

    /// NetworkManager::setServer().
    virtual int listen(const std::string& port, const std::string& address) = 0;
    /// NetworkManager::closeServer(): connections made stay.
    virtual void stopListening() = 0;
    /// NetworkManager::isServer().
    virtual bool isListening() const = 0;
    /// NetworkManager::getServerPort().
    virtual int listeningPort() = 0;

    /// NetworkManager::connect().
    virtual int connect(const std::string& host, const std::string& port) = 0;
    /// NetworkManager::accept().
    virtual int accept() = 0;
    /// NetworkManager::serveFrame(): the frame's accepting, reading and
    /// announcing.
    virtual int serveFrame(int budget) = 0;
    /// NetworkManager::isData().
    virtual int bytesWaiting(int sock_index) = 0;
    /// NetworkManager::genDataEvents().
    virtual int serveOne(int sock_index) = 0;

    /// NetworkManager::send().
    virtual int send(int sock_index, const void* body, int bytes) = 0;
    /// NetworkManager::receive(): takes the announced message and copies its
    /// body into buffer when it fits. The body's size in bytes (a body larger
    /// than size stays where it is, uncopied, and the manager refuses it), or
    /// -1.
    virtual int take(int sock_index, void* buffer, int size) = 0;
    /// NetworkManager::getQueuedBytes().
    virtual int queuedBytes(int sock_index) = 0;

    /// NetworkManager::getNumConnections().
    virtual int connectionCount() const = 0;
    /// Closes a connection the game asked to close (the index is in range),
    /// unannounced; what waits to go out on it leaves first, as far as it can
    /// at once.
    virtual void close(int sock_index) = 0;
};

} // namespace zv
