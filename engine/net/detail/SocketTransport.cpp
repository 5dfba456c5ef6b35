#include "engine/net/detail/SocketTransport.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/core/detail/PlatformSockets.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

// A peer that stops reading may hold this many of the largest messages in
// our queue; past that, sends to it are refused instead of growing memory.
constexpr int QUEUED_MESSAGES = 16;
// One read asks for at least this much room: a frame's worth of small
// messages from a busy peer.
constexpr std::size_t READ_BYTES = 16384;

LogManager& log() {
    return LogManager::getInstance();
}

// The system's text for the last failed socket call, under the line that
// named the call.
void writeErrorText() {
    const int code = platform::lastSocketError();
    log().writeLog("\t%d - %s", code, platform::socketErrorText(code).c_str());
}

// The longest message this end accepts or sends, header included.
int configuredMessageLimit() {
    return std::max(MESSAGE_HEADER_BYTES, Config::getInstance().getMaxMessageSize());
}

// Whether more than limit milliseconds passed since the moment.
bool isPast(int64_t since, int64_t now, int limit) {
    return now - since > static_cast<int64_t>(limit) * 1000;
}

} // namespace

SocketTransport::SocketTransport(NetworkManager& new_network) : network(new_network) {
}

int SocketTransport::listen(const std::string& port, const std::string& address) {
    if (!network.isStarted()) return network.notStarted();
    if (isListening()) {
        log().writeLog("NetworkManager::setServer(): Warning! Already a server on port %d.",
                       listeningPort());
        return -1;
    }
    sock = platform::listenOn(address, port);
    if (sock == platform::NO_SOCKET) {
        log().writeLog("NetworkManager::setServer(): Error! Cannot listen on %s port %s:",
                       address.c_str(), port.c_str());
        writeErrorText();
        return -1;
    }
    log().writeLog(1, "NetworkManager::setServer(): Listening on %s port %d.", address.c_str(),
                   listeningPort());
    return 0;
}

void SocketTransport::stopListening() {
    if (sock == platform::NO_SOCKET) return;
    platform::closeSocket(sock);
    sock = platform::NO_SOCKET;
}

bool SocketTransport::isListening() const {
    return sock != platform::NO_SOCKET;
}

int SocketTransport::listeningPort() {
    return sock != platform::NO_SOCKET ? platform::localPort(sock) : -1;
}

int SocketTransport::connect(const std::string& host, const std::string& port) {
    if (!network.isStarted()) return network.notStarted();
    const int max_sockets = network.getMaxSockets();
    if (connectionCount() >= max_sockets) {
        log().writeLog("NetworkManager::connect(): Warning! At limit (%d).", max_sockets);
        log().writeLog("\tUse NM.setMaxSockets() to change.");
        return -1;
    }
    int failed_with = 0;
    const int new_sock = platform::startConnect(host, port, failed_with);
    if (new_sock == platform::NO_SOCKET) {
        log().writeLog("NetworkManager::connect(): Error! Cannot connect to %s port %s:",
                       host.c_str(), port.c_str());
        writeErrorText();
        return -1;
    }
    const int sock_index = addConnection(new_sock);
    Connection& connection = connections[sock_index];
    connection.connecting_to = host + " port " + port;
    connection.connect_error = failed_with;
    connection.connect_began = platform::nowMicroseconds();
    return sock_index;
}

int SocketTransport::accept() {
    const int result = acceptOne();
    return result == ACCEPT_REFUSED ? -1 : result;
}

int SocketTransport::acceptOne() {
    if (!isListening()) {
        log().writeLog("NetworkManager::accept(): Error! Not setup as server.");
        return ACCEPT_ERROR;
    }
    const int new_sock = platform::acceptOn(sock);
    if (new_sock == platform::NO_SOCKET) {
        if (platform::wouldBlock(platform::lastSocketError())) {
            log().writeLog(15, "NetworkManager::accept(): No new connection. Not blocking.");
            return ACCEPT_NOBODY;
        }
        log().writeLog("NetworkManager::accept(): Error! accept() returned:");
        writeErrorText();
        return ACCEPT_ERROR;
    }
    const int max_sockets = network.getMaxSockets();
    if (connectionCount() >= max_sockets) {
        // Written at the default level, and the log limits its repeats.
        log().writeLog("NetworkManager::accept(): Warning! accept() connection, but at limit (%d).",
                       max_sockets);
        log().writeLog("\tUse NM.setMaxSockets() to change.");
        platform::closeSocket(new_sock);
        return ACCEPT_REFUSED;
    }
    log().writeLog(1, "NetworkManager::accept(): New connection.");
    const int sock_index = addConnection(new_sock);
    network.deliver(ACCEPT, sock_index, 0);
    return sock_index;
}

int SocketTransport::serveFrame(int budget) {
    const Clock clock;
    if (isListening()) {
        int result = 0;
        while (result >= 0 || result == ACCEPT_REFUSED)
            result = acceptOne();
    }
    // A handler may close connections: the count is read every time, and
    // a connection that closed leaves its index to the next one.
    for (int sock_index = 0; sock_index < connectionCount();) {
        connections[sock_index].announced_this_frame = false;
        if (serve(sock_index, false) > 0) sock_index++;
    }
    while (connectionCount() > 0) {
        bool produced = false;
        for (int sock_index = 0; sock_index < connectionCount(); sock_index++)
            if (announceFront(sock_index, false) == 1) produced = true;
        if (!produced) return 0;
        if (clock.split() >= budget) return hasUnannounced() ? 1 : 0;
    }
    return 0;
}

int SocketTransport::bytesWaiting(int sock_index) {
    if (!isConnected(sock_index)) {
        log().writeLog("NetworkManager::isData(): Error! Sock index %d not connected.", sock_index);
        return -1;
    }
    const Connection& connection = connections[sock_index];
    const int waiting = platform::bytesReadable(connection.sock);
    if (waiting < 0) {
        log().writeLog("NetworkManager::isData(): Error! ioctl()/ioctlsocket() returned:");
        writeErrorText();
        return -1;
    }
    return waiting + static_cast<int>(connection.inbox.size());
}

int SocketTransport::serveOne(int sock_index) {
    if (!isConnected(sock_index)) return 0;
    const int served = serve(sock_index, true);
    if (served <= 0) return served;
    return announceFront(sock_index, true);
}

int SocketTransport::send(int sock_index, const void* body, int bytes) {
    if (!isConnected(sock_index)) {
        log().writeLog("NetworkManager::send(): Error! Sock index %d not connected.", sock_index);
        return -1;
    }
    const int limit = configuredMessageLimit();
    if (bytes < 0 || bytes > limit - MESSAGE_HEADER_BYTES) {
        log().writeLog("NetworkManager::send(): Error! A body of %d bytes does not fit a message "
                       "(at most %d bytes).",
                       bytes, limit);
        return -1;
    }
    Connection& connection = connections[sock_index];
    const int32_t length = bytes + MESSAGE_HEADER_BYTES;
    const std::size_t queued = connection.outgoing.size();
    if (queued + length > static_cast<std::size_t>(QUEUED_MESSAGES) * limit) {
        log().writeLog("NetworkManager::send(): Error! %d bytes still wait to go out on sock "
                       "index %d; message dropped.",
                       static_cast<int>(queued), sock_index);
        return -1;
    }
    if (connection.connecting_to.empty() && flush(connection) != 0) return -1;
    if (connection.peer_finished) connection.finished_since = platform::nowMicroseconds();
    const char* p_header = reinterpret_cast<const char*>(&length);
    const char* p_body = static_cast<const char*>(body);
    long sent = 0;
    // Messages leave in order: behind a queue, this one queues too, and so
    // does one sent before the connection is made.
    if (connection.outgoing.empty() && connection.connecting_to.empty()) {
        sent = platform::sendBytes(connection.sock, p_header, MESSAGE_HEADER_BYTES, p_body,
                                   static_cast<std::size_t>(bytes));
        if (sent == -1) {
            log().writeLog("NetworkManager::send(): Error! send() returned:");
            writeErrorText();
            connection.broken = true;
            return -1;
        }
    }
    if (sent < MESSAGE_HEADER_BYTES)
        connection.outgoing.append(p_header + sent,
                                   static_cast<std::size_t>(MESSAGE_HEADER_BYTES - sent));
    const long body_sent = std::max(0L, sent - MESSAGE_HEADER_BYTES);
    connection.outgoing.append(p_body + body_sent, static_cast<std::size_t>(bytes - body_sent));
    return 0;
}

int SocketTransport::take(int sock_index, void* buffer, int size) {
    if (!isConnected(sock_index)) {
        log().writeLog("NetworkManager::receive(): Error! Sock index %d not connected.",
                       sock_index);
        return -1;
    }
    Connection& connection = connections[sock_index];
    if (connection.announced == 0) {
        log().writeLog("NetworkManager::receive(): Error! No message announced on sock index %d.",
                       sock_index);
        return -1;
    }
    const int bytes = connection.announced - MESSAGE_HEADER_BYTES;
    // Too long for the buffer: it stays, and the manager says why.
    if (size < bytes) return bytes;
    connection.inbox.takeFront(connection.announced, buffer);
    connection.announced = 0;
    connection.announced_this_frame = false;
    connection.took_message = true;
    if (connection.peer_finished) connection.finished_since = platform::nowMicroseconds();
    return bytes;
}

int SocketTransport::queuedBytes(int sock_index) {
    if (!isConnected(sock_index)) return -1;
    return static_cast<int>(connections[sock_index].outgoing.size());
}

int SocketTransport::connectionCount() const {
    return static_cast<int>(connections.size());
}

void SocketTransport::close(int sock_index) {
    // What waits to go out leaves first, as far as the socket takes it now:
    // a last message sent just before still reaches the peer.
    Connection& connection = connections[sock_index];
    if (connection.connecting_to.empty() && !connection.broken) flush(connection);
    release(sock_index);
}

void SocketTransport::drop(int sock_index) {
    release(sock_index);
    network.deliver(CLOSE, sock_index, 0);
}

void SocketTransport::release(int sock_index) {
    if (platform::closeSocket(connections[sock_index].sock) != 0) {
        log().writeLog("NetworkManager::close(): Error! close() returned:");
        writeErrorText();
    }
    // Out of the list before anyone hears of it, so no handler can reach
    // the closed socket through its old index.
    connections.erase(connections.begin() + sock_index);
}

bool SocketTransport::isConnected(int sock_index) const {
    return sock_index >= 0 && sock_index < connectionCount();
}

int SocketTransport::addConnection(int new_sock) {
    Connection connection;
    connection.sock = new_sock;
    connection.max_message = messageLimit(new_sock);
    connection.heard = platform::nowMicroseconds();
    connections.push_back(std::move(connection));
    return connectionCount() - 1;
}

int SocketTransport::messageLimit(int new_sock) const {
    const int wanted = configuredMessageLimit();
    // A message is announced only once it is whole in the receive buffer,
    // so a longer one could never be. The system keeps about half of the
    // buffer for its own bookkeeping.
    if (platform::receiveBufferSize(new_sock) / 2 < wanted)
        platform::requestReceiveBuffer(new_sock, wanted);
    const int holds = platform::receiveBufferSize(new_sock) / 2;
    if (holds >= wanted) return wanted;
    log().writeLog("NetworkManager::messageLimit(): Warning! The receive buffer holds %d bytes: "
                   "longer messages are refused.",
                   holds);
    return std::max(MESSAGE_HEADER_BYTES, holds);
}

int SocketTransport::flush(Connection& connection) {
    if (connection.outgoing.empty()) return 0;
    const long sent = platform::sendBytes(connection.sock, connection.outgoing.data(),
                                          connection.outgoing.size(), nullptr, 0);
    if (sent == -1) {
        log().writeLog("NetworkManager::send(): Error! send() returned:");
        writeErrorText();
        // The peer cannot take it any more: it is closed at its next service.
        connection.outgoing.clear();
        connection.broken = true;
        return -1;
    }
    connection.outgoing.erase(0, static_cast<std::size_t>(sent));
    return 0;
}

int SocketTransport::serve(int sock_index, bool lazy) {
    const int64_t now = platform::nowMicroseconds();
    if (!connections[sock_index].connecting_to.empty()) {
        const int made = finishConnect(sock_index, now);
        // Still under way, or a CONNECT handler closed it.
        if (made <= 0 || !isConnected(sock_index) || !connections[sock_index].connecting_to.empty())
            return made;
    }
    flush(connections[sock_index]);
    // A peer that cannot be written to any more is gone for good.
    if (connections[sock_index].broken)
        return closeHungUp(sock_index, static_cast<int>(connections[sock_index].inbox.size()));
    const int read = readOnce(sock_index, now, lazy);
    if (read <= 0) return read;
    return enforceLimits(sock_index, now);
}

int SocketTransport::finishConnect(int sock_index, int64_t now) {
    Connection& connection = connections[sock_index];
    const int result =
        connection.connect_error != 0 ? -1 : platform::connectResult(connection.sock);
    if (result == 1) {
        if (!isPast(connection.connect_began, now, Config::getInstance().getConnectTimeout()))
            return 1;
        log().writeLog("NetworkManager::connect(): Error! Cannot connect to %s: timed out after "
                       "%d ms.",
                       connection.connecting_to.c_str(), Config::getInstance().getConnectTimeout());
        drop(sock_index);
        return -1;
    }
    if (result == -1) {
        const int code =
            connection.connect_error != 0 ? connection.connect_error : platform::lastSocketError();
        log().writeLog("NetworkManager::connect(): Error! Cannot connect to %s:",
                       connection.connecting_to.c_str());
        log().writeLog("\t%d - %s", code, platform::socketErrorText(code).c_str());
        drop(sock_index);
        return -1;
    }
    log().writeLog(1, "NetworkManager::connect(): Connected to %s.",
                   connection.connecting_to.c_str());
    connection.connecting_to.clear();
    connection.heard = now;
    network.deliver(CONNECT, sock_index, 0);
    return 1;
}

int SocketTransport::readOnce(int sock_index, int64_t now, bool lazy) {
    Connection& connection = connections[sock_index];
    if (connection.peer_finished || (lazy && connection.inbox.hasWholeMessage())) return 1;
    // Whole messages wait to be taken: no more bytes until they are, so a
    // peer cannot make us hold more than one longest message beyond them.
    if (connection.inbox.size() >= static_cast<std::size_t>(connection.max_message)) return 1;
    // Room for the rest of a long message at once, so it arrives within
    // its time limit.
    const std::size_t wanted =
        std::max(READ_BYTES, connection.inbox.missing(connection.max_message));
    const long got = connection.inbox.readFrom(connection.sock, wanted);
    if (got > 0) {
        connection.heard = now;
        return 1;
    }
    if (got == 0) {
        connection.peer_finished = true;
        connection.finished_since = now;
        return 1;
    }
    const int code = platform::lastSocketError();
    if (platform::wouldBlock(code)) return 1;
    if (platform::isReset(code))
        return closeHungUp(sock_index, static_cast<int>(connection.inbox.size()));
    log().writeLog("NetworkManager::genDataEvents(): Error! recv() returned:");
    writeErrorText();
    drop(sock_index);
    return -1;
}

int SocketTransport::enforceLimits(int sock_index, int64_t now) {
    const Config& config = Config::getInstance();
    Connection& connection = connections[sock_index];
    const std::size_t buffered = connection.inbox.size();
    const bool partial = buffered > 0 && !connection.inbox.hasWholeMessage();
    if (!partial) connection.partial_since = 0;
    if (connection.peer_finished) {
        // Nothing more is coming: a partial message can never be whole.
        if (partial) return closeHungUp(sock_index, static_cast<int>(buffered));
        if (buffered > 0 || !connection.outgoing.empty()) return 1;
        // One that never said anything waits for no answer: its slot is free
        // at once.
        if (connection.took_message &&
            !isPast(connection.finished_since, now, config.getMessageTimeout()))
            return 1;
        return closeHungUp(sock_index, 0);
    }
    if (partial && connection.partial_since == 0) connection.partial_since = now;
    if (partial && isPast(connection.partial_since, now, config.getMessageTimeout())) {
        log().writeLog("NetworkManager::genDataEvents(): Warning! Sock index %d did not finish a "
                       "message within %d ms (%d bytes came); closing it.",
                       sock_index, config.getMessageTimeout(), static_cast<int>(buffered));
        drop(sock_index);
        return -1;
    }
    if (config.getIdleTimeout() > 0 && isPast(connection.heard, now, config.getIdleTimeout())) {
        log().writeLog("NetworkManager::genDataEvents(): Warning! Sock index %d sent nothing for "
                       "%d ms; closing it.",
                       sock_index, config.getIdleTimeout());
        drop(sock_index);
        return -1;
    }
    return 1;
}

int SocketTransport::announceFront(int sock_index, bool again) {
    if (!isConnected(sock_index)) return 0;
    Connection& connection = connections[sock_index];
    if (connection.announced_this_frame && !again) return 0;
    if (connection.inbox.size() < MESSAGE_HEADER_BYTES) return 0;
    const int32_t length = connection.inbox.frontLength();
    // A length no message can have: the stream cannot be read any further.
    if (length < MESSAGE_HEADER_BYTES || length > connection.max_message) {
        log().writeLog("NetworkManager::genDataEvents(): Error! Sock index %d sent a message "
                       "length of %d (4 to %d allowed); closing it.",
                       sock_index, static_cast<int>(length), connection.max_message);
        drop(sock_index);
        return -1;
    }
    if (connection.inbox.size() < static_cast<std::size_t>(length)) return 0;
    log().writeLog(15, "NetworkManager::genDataEvents(): have full message (%d bytes).",
                   static_cast<int>(length));
    connection.announced = length;
    connection.announced_this_frame = true;
    // Handlers may connect or close: connection is not used past this point.
    network.deliver(DATA, sock_index, length);
    return 1;
}

bool SocketTransport::hasUnannounced() const {
    for (const Connection& connection : connections)
        if (!connection.announced_this_frame && connection.inbox.hasWholeMessage()) return true;
    return false;
}

int SocketTransport::closeHungUp(int sock_index, int waiting) {
    log().writeLog("NetworkManager::genDataEvents(): Sock index %d hung up, %d bytes unread; "
                   "closing it.",
                   sock_index, waiting);
    drop(sock_index);
    return 0;
}

} // namespace zv
