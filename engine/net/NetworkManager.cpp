#include "engine/net/NetworkManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/LogManager.h"
#include "engine/core/PlatformSockets.h"
#include "engine/net/EventNetwork.h"
#include "engine/text/Config.h"

namespace zv {

namespace {

// A peer that stops reading may hold this many of the largest messages in
// our queue; past that, sends to it are refused instead of growing memory.
constexpr int QUEUED_MESSAGES = 16;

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

void announce(const NetworkManager& manager, int label, int sock_index, int bytes) {
    EventNetwork event(label);
    event.setSocketIndex(sock_index);
    event.setBytes(bytes);
    manager.onEvent(&event);
}

} // namespace

NetworkManager::NetworkManager() {
    setType("NetworkManager");
}

NetworkManager& NetworkManager::getInstance() {
    static NetworkManager instance;
    return instance;
}

int NetworkManager::startUp() {
    if (isStarted()) return alreadyStarted();
    // POSIX sockets need no library start-up.
    Manager::startUp();
    log().writeLog(5, "NetworkManager::startUp(): successfully started.");
    return 0;
}

void NetworkManager::shutDown() {
    while (!connections.empty())
        close(0);
    Manager::shutDown();
    log().writeLog(5, "NetworkManager::shutDown(): successfully stopped.");
}

bool NetworkManager::isValid(std::string event_type) const {
    if (event_type == NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT ||
        event_type == KEYBOARD_NETWORK_EVENT || event_type == MOUSE_NETWORK_EVENT)
        return true;
    log().writeLog("NetworkManager::isValid(): Error! NetworkManager does not handle %s.",
                   event_type.c_str());
    return false;
}

int NetworkManager::setServer(std::string port, std::string address) {
    if (!isStarted()) return notStarted();
    if (isServer()) {
        log().writeLog("NetworkManager::setServer(): Warning! Already a server on port %d.",
                       getServerPort());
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
                   getServerPort());
    return 0;
}

void NetworkManager::closeServer() {
    if (!isServer()) return;
    platform::closeSocket(sock);
    sock = platform::NO_SOCKET;
}

bool NetworkManager::isServer() const {
    return sock != platform::NO_SOCKET;
}

int NetworkManager::getServerPort() const {
    return isServer() ? platform::localPort(sock) : -1;
}

int NetworkManager::setMaxSockets(int new_max_sockets) {
    if (new_max_sockets < 0) {
        log().writeLog("NetworkManager::setMaxSockets(): Error! %d is negative.", new_max_sockets);
        return -1;
    }
    max_sockets = new_max_sockets;
    return 0;
}

int NetworkManager::getMaxSockets() const {
    return max_sockets;
}

int NetworkManager::getNumConnections() const {
    return static_cast<int>(connections.size());
}

int NetworkManager::connect(std::string host, std::string port) {
    if (!isStarted()) return notStarted();
    if (getNumConnections() >= max_sockets) {
        log().writeLog("NetworkManager::connect(): Warning! At limit (%d).", max_sockets);
        log().writeLog("\tUse NM.setMaxSockets() to change.");
        return -1;
    }
    const int new_sock = platform::connectTo(host, port);
    if (new_sock == platform::NO_SOCKET) {
        log().writeLog("NetworkManager::connect(): Error! Cannot connect to %s port %s:",
                       host.c_str(), port.c_str());
        writeErrorText();
        return -1;
    }
    log().writeLog(1, "NetworkManager::connect(): Connected to %s port %s.", host.c_str(),
                   port.c_str());
    return addConnection(new_sock);
}

int NetworkManager::accept() {
    if (!isServer()) {
        log().writeLog("NetworkManager::accept(): Error! Not setup as server.");
        return -2;
    }
    const int new_sock = platform::acceptOn(sock);
    if (new_sock == platform::NO_SOCKET) {
        if (platform::wouldBlock(platform::lastSocketError())) {
            log().writeLog(15, "NetworkManager::accept(): No new connection. Not blocking.");
            return -1;
        }
        log().writeLog("NetworkManager::accept(): Error! accept() returned:");
        writeErrorText();
        return -2;
    }
    if (getNumConnections() >= max_sockets) {
        log().writeLog(1,
                       "NetworkManager::accept(): Warning! accept() connection, but at limit (%d).",
                       max_sockets);
        log().writeLog(1, "\tUse NM.setMaxSockets() to change.");
        platform::closeSocket(new_sock);
        return -1;
    }
    log().writeLog(1, "NetworkManager::accept(): New connection.");
    const int sock_index = addConnection(new_sock);
    announce(*this, ACCEPT, sock_index, 0);
    return sock_index;
}

int NetworkManager::isData(int sock_index) const {
    if (!isConnected(sock_index)) {
        log().writeLog("NetworkManager::isData(): Error! Sock index %d not connected.", sock_index);
        return -1;
    }
    const int waiting = platform::bytesReadable(connections[sock_index].sock);
    if (waiting < 0) {
        log().writeLog("NetworkManager::isData(): Error! ioctl()/ioctlsocket() returned:");
        writeErrorText();
    }
    return waiting;
}

int NetworkManager::genDataEvents(int sock_index) {
    if (!isConnected(sock_index)) return 0;
    Connection& connection = connections[sock_index];
    flush(connection);
    connection.announced = 0;
    // Asked first: once the peer has hung up, the count below is final.
    const int seen = platform::pollSocket(connection.sock);
    if (seen == 0) return 0;
    const bool hung_up = seen > 0 && (seen & platform::SOCKET_HUNG_UP);
    const int waiting = isData(sock_index);
    if (waiting < 0) return -1;
    if (waiting < MESSAGE_HEADER_BYTES) return hung_up ? closeHungUp(sock_index, waiting) : 0;

    int32_t length = 0;
    const int peeked = platform::peekBytes(connection.sock, &length, MESSAGE_HEADER_BYTES);
    if (peeked == -1) {
        log().writeLog("NetworkManager::genDataEvents(): Error! recv() returned:");
        writeErrorText();
        return -1;
    }
    if (peeked < MESSAGE_HEADER_BYTES) return 0;
    // A length no message can have: the stream cannot be read any further.
    if (length < MESSAGE_HEADER_BYTES || length > connection.max_message) {
        log().writeLog("NetworkManager::genDataEvents(): Error! Sock index %d sent a message "
                       "length of %d (4 to %d allowed); closing it.",
                       sock_index, static_cast<int>(length), connection.max_message);
        close(sock_index);
        return -1;
    }
    if (waiting < length) return hung_up ? closeHungUp(sock_index, waiting) : 0;

    log().writeLog(15, "NetworkManager::genDataEvents(): have full message (%d bytes).",
                   static_cast<int>(length));
    connection.announced = length;
    // Handlers may connect or close: connection is not used past this point.
    announce(*this, DATA, sock_index, length);
    return 1;
}

int NetworkManager::send(int sock_index, const void* body, int bytes) {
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
    if (flush(connection) != 0) return -1;
    const char* p_header = reinterpret_cast<const char*>(&length);
    const char* p_body = static_cast<const char*>(body);
    long sent = 0;
    // Messages leave in order: behind a queue, this one queues too.
    if (connection.outgoing.empty()) {
        sent = platform::sendBytes(connection.sock, p_header, MESSAGE_HEADER_BYTES, p_body,
                                   static_cast<std::size_t>(bytes));
        if (sent == -1) {
            log().writeLog("NetworkManager::send(): Error! send() returned:");
            writeErrorText();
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

int NetworkManager::receive(int sock_index, void* buffer, int size) {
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
    if (size < bytes) {
        log().writeLog("NetworkManager::receive(): Error! %d bytes of buffer for a body of %d "
                       "bytes.",
                       size, bytes);
        return -1;
    }
    const int length = connection.announced;
    connection.announced = 0;
    int32_t header = 0;
    const long taken = platform::receiveBytes(connection.sock, &header, MESSAGE_HEADER_BYTES,
                                              buffer, static_cast<std::size_t>(bytes));
    if (taken == length) return bytes;
    // Part of a message is gone: nothing after it can be read as messages.
    if (taken == -1) {
        log().writeLog("NetworkManager::receive(): Error! recv() returned:");
        writeErrorText();
    } else {
        log().writeLog("NetworkManager::receive(): Error! Sock index %d gave %d of %d bytes.",
                       sock_index, static_cast<int>(taken), length);
    }
    close(sock_index);
    return -1;
}

int NetworkManager::getQueuedBytes(int sock_index) const {
    if (!isConnected(sock_index)) return -1;
    return static_cast<int>(connections[sock_index].outgoing.size());
}

int NetworkManager::close(int sock_index) {
    if (sock_index < 0 || sock_index >= getNumConnections()) {
        log().writeLog("NetworkManager::close(): sock_index (%d) out of range.", sock_index);
        return -1;
    }
    if (platform::closeSocket(connections[sock_index].sock) != 0) {
        log().writeLog("NetworkManager::close(): Error! close() returned:");
        writeErrorText();
    }
    // Out of the list before anyone hears of it, so no handler can reach
    // the closed socket through its old index.
    connections.erase(connections.begin() + sock_index);
    announce(*this, CLOSE, sock_index, 0);
    return 0;
}

bool NetworkManager::isConnected(int sock_index) const {
    return sock_index >= 0 && sock_index < getNumConnections();
}

int NetworkManager::addConnection(int new_sock) {
    connections.push_back(Connection{new_sock, messageLimit(new_sock), 0, {}});
    return getNumConnections() - 1;
}

int NetworkManager::messageLimit(int new_sock) const {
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

int NetworkManager::flush(Connection& connection) {
    if (connection.outgoing.empty()) return 0;
    const long sent = platform::sendBytes(connection.sock, connection.outgoing.data(),
                                          connection.outgoing.size(), nullptr, 0);
    if (sent == -1) {
        log().writeLog("NetworkManager::send(): Error! send() returned:");
        writeErrorText();
        // The peer cannot take it any more; it hangs up or is closed soon.
        connection.outgoing.clear();
        return -1;
    }
    connection.outgoing.erase(0, static_cast<std::size_t>(sent));
    return 0;
}

int NetworkManager::closeHungUp(int sock_index, int waiting) {
    log().writeLog("NetworkManager::genDataEvents(): Sock index %d hung up, %d bytes unread; "
                   "closing it.",
                   sock_index, waiting);
    close(sock_index);
    return 0;
}

} // namespace zv
