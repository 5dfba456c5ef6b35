/*
 * Passes network calls on to a transport, the manager's own sockets or one set from outside, and
 * tells registered objects what happened through EventNetwork events. Most answers return by way
 * of answered(), which shows them to the tap, if there is one, and leaves them unchanged.
 */
#include "engine/net/NetworkManager.h"

#include "engine/core/LogManager.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkTap.h"
#include "engine/net/detail/SocketTransport.h"

namespace zv {

namespace {

LogManager& log() {
    return LogManager::getInstance();
}

// The event lives on the stack, so a pointer to it is good only until onEvent() returns.
void announce(const NetworkManager& manager, int label, int sock_index, int bytes) {
    EventNetwork event(label);
    event.setSocketIndex(sock_index);
    event.setBytes(bytes);
    manager.onEvent(&event);
}

} // namespace

// The transport pointer is taken from sockets, so sockets must be declared before it in the class:
// members are initialised in that order.
NetworkManager::NetworkManager()
    : sockets(std::make_unique<SocketTransport>(*this)), transport(sockets.get()) {
    setType("NetworkManager");
}

NetworkManager::~NetworkManager() = default;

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
    // Each pass has to lower the transport's count for the loop to end. Going through close()
    // gives the objects a CLOSE event for every connection while the manager is still started.
    while (getNumConnections() > 0)
        close(0);
    // The transport set for the session served it to its end.
    setTransport(nullptr);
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
    return answered(transport->listen(port, address));
}

void NetworkManager::closeServer() {
    transport->stopListening();
}

bool NetworkManager::isServer() const {
    return transport->isListening();
}

int NetworkManager::getServerPort() const {
    return answered(transport->listeningPort());
}

// Zero is accepted; a refused value leaves the old limit in place.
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
    return transport->connectionCount();
}

int NetworkManager::connect(std::string host, std::string port) {
    return answered(transport->connect(host, port));
}

int NetworkManager::accept() {
    return answered(transport->accept());
}

int NetworkManager::serveFrame(int budget) {
    return answered(transport->serveFrame(budget));
}

int NetworkManager::isData(int sock_index) const {
    return answered(transport->bytesWaiting(sock_index));
}

int NetworkManager::genDataEvents(int sock_index) {
    return answered(transport->serveOne(sock_index));
}

int NetworkManager::send(int sock_index, const void* body, int bytes) {
    return answered(transport->send(sock_index, body, bytes));
}

int NetworkManager::receive(int sock_index, void* buffer, int size) {
    int bytes = transport->take(sock_index, buffer, size);
    // An answer above size means the body did not fit: 25 for a buffer of 10 is logged and becomes
    // -1. The tap is told afterwards, so it sees the same result as the caller.
    if (bytes > size) {
        log().writeLog("NetworkManager::receive(): Error! %d bytes of buffer for a body of %d "
                       "bytes.",
                       size, bytes);
        bytes = -1;
    }
    if (tap) tap->noteReceived(bytes, buffer);
    return bytes;
}

int NetworkManager::getQueuedBytes(int sock_index) const {
    return answered(transport->queuedBytes(sock_index));
}

int NetworkManager::close(int sock_index) {
    if (sock_index < 0 || sock_index >= getNumConnections()) {
        log().writeLog("NetworkManager::close(): sock_index (%d) out of range.", sock_index);
        return -1;
    }
    // The index was checked against the count before this call, and the event carries it as it was
    // then. Using announce() instead of deliver() means the tap is not told of a close requested
    // here.
    transport->close(sock_index);
    announce(*this, CLOSE, sock_index, 0);
    return 0;
}

void NetworkManager::deliver(int label, int sock_index, int bytes) const {
    // The tap comes first, so it notes the event ahead of the answers to calls that handlers make
    // in response.
    if (tap) tap->noteEvent(label, sock_index, bytes);
    announce(*this, label, sock_index, bytes);
}

// Null brings back the manager's own sockets. Only the pointer is kept, so another transport must
// outlive its use here; its connections are not carried over by a switch.
void NetworkManager::setTransport(NetworkTransport* new_transport) {
    transport = new_transport ? new_transport : sockets.get();
}

// Null turns the tap off. shutDown() leaves it set, so it must stay alive until it is replaced.
void NetworkManager::setTap(NetworkTap* new_tap) {
    tap = new_tap;
}

int NetworkManager::answered(int answer) const {
    if (tap) tap->noteAnswer(answer);
    return answer;
}

} // namespace zv
