// Arbitrary bytes from a peer on a real loopback connection, which then
// hangs up. Whatever the bytes, every whole message of an allowed length is
// announced and taken intact and in order, a bad length or the hang-up
// closes the connection, and nothing crashes or waits for ever. The peer's
// calls are retried when a signal interrupts them (libFuzzer's -timeout
// alarm does), so only a real fault stops the run.

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "engine/core/LogManager.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"

namespace {

// Small, so that inputs reach past it easily.
constexpr int MAX_MESSAGE = 300;
// What the system's buffers hold at once while nobody reads.
constexpr std::size_t MAX_INPUT_BYTES = 32768;

// Takes every announced message; checks what DATA announces.
class Taker : public zv::Object {
  public:
    Taker() { registerInterest(zv::NETWORK_EVENT); }

    int eventHandler(const zv::Event* p_e) override {
        const auto* p_net = static_cast<const zv::EventNetwork*>(p_e);
        if (p_net->getLabel() != zv::DATA) return 1;
        const int bytes = p_net->getBytes();
        if (bytes < 4 || bytes > MAX_MESSAGE) std::abort();
        std::string body(static_cast<std::size_t>(bytes - 4), '\0');
        const int got =
            zv::NetworkManager::getInstance().receive(p_net->getSocketIndex(), &body[0], bytes - 4);
        if (got != bytes - 4) std::abort();
        bodies.push_back(body);
        return 1;
    }

    std::vector<std::string> bodies;
};

Taker* p_taker = nullptr;
int port = 0;

// The bodies of the whole, allowed messages at the front of the bytes.
std::vector<std::string> framed(const uint8_t* data, std::size_t size) {
    std::vector<std::string> bodies;
    std::size_t at = 0;
    while (size - at >= 4) {
        int32_t length;
        std::memcpy(&length, data + at, sizeof length);
        if (length < 4 || length > MAX_MESSAGE || size - at < static_cast<std::size_t>(length))
            break;
        bodies.emplace_back(reinterpret_cast<const char*>(data + at + 4),
                            static_cast<std::size_t>(length - 4));
        at += static_cast<std::size_t>(length);
    }
    return bodies;
}

// An interrupted connect() goes on by itself: wait until it is done.
bool finishInterruptedConnect(int sock) {
    pollfd watch{sock, POLLOUT, 0};
    while (poll(&watch, 1, -1) == -1)
        if (errno != EINTR) return false;
    int code = 0;
    socklen_t size = sizeof code;
    return getsockopt(sock, SOL_SOCKET, SO_ERROR, &code, &size) == 0 && code == 0;
}

int connectPeer() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock == -1) std::abort();
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        !(errno == EINTR && finishInterruptedConnect(sock)))
        std::abort();
    return sock;
}

void writeAll(int sock, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = send(sock, data, size, MSG_NOSIGNAL);
        if (sent == -1 && errno == EINTR) continue;
        if (sent <= 0) std::abort();
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::LogManager::getInstance().startUp();
    // A peer that finished sending is kept a millisecond for an answer.
    zv::Config::getInstance().loadConfig("max_message_size:" + std::to_string(MAX_MESSAGE) +
                                         ",message_timeout:1,");
    zv::NetworkManager& network = zv::NetworkManager::getInstance();
    if (network.startUp() != 0 || network.setServer("0") != 0) std::abort();
    port = network.getServerPort();
    p_taker = new Taker;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > MAX_INPUT_BYTES) size = MAX_INPUT_BYTES;
    zv::NetworkManager& network = zv::NetworkManager::getInstance();
    const int peer = connectPeer();
    int accepted = -1;
    // -2 too: a signal may interrupt the accept.
    for (int tries = 0; tries < 100000 && accepted < 0; tries++)
        accepted = network.accept();
    if (accepted != 0) std::abort();

    writeAll(peer, data, size);
    shutdown(peer, SHUT_WR);
    p_taker->bodies.clear();
    // Each call takes a message or closes the connection once all is in.
    for (int calls = 0; network.getNumConnections() > 0; calls++) {
        if (calls == 100000000) std::abort();
        network.genDataEvents(0);
    }
    close(peer);
    if (p_taker->bodies != framed(data, size)) std::abort();
    return 0;
}
