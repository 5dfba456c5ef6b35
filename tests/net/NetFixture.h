#pragma once
// Shared by the network tests: a Peer, a plain blocking socket on the other
// end of a loopback connection that writes raw bytes; a Probe object that
// records the network events it hears and, when asked, takes each
// announced message; and helpers that wait (briefly) for what loopback
// delivers at once in practice.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "engine/core/detail/Platform.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/world/Object.h"
#include "support/LoopbackPort.h"

namespace zv::test::net {

// The 4-byte header of a message of length bytes, header included.
inline std::string header(int32_t length) {
    return std::string(reinterpret_cast<const char*>(&length), sizeof length);
}

// A whole message carrying body.
inline std::string message(const std::string& body) {
    return header(static_cast<int32_t>(body.size() + 4)) + body;
}

class Peer {
  public:
    explicit Peer(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sock = socket(AF_INET, SOCK_STREAM, 0);
        connected = ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Peer() { hangUp(); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void write(const std::string& bytes) const {
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    }

    // Up to size bytes, waiting at most a second for the first of them.
    std::string read(std::size_t size) const {
        std::string bytes(size, '\0');
        pollfd watch{sock, POLLIN, 0};
        if (poll(&watch, 1, 1000) != 1) return "";
        const ssize_t got = recv(sock, &bytes[0], size, 0);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }

    // Whether the other end closed the connection (within a second): an
    // end of file, or a reset when it closed with our bytes unread.
    bool wasClosed() const {
        pollfd watch{sock, POLLIN, 0};
        char byte;
        return poll(&watch, 1, 1000) == 1 && recv(sock, &byte, 1, 0) <= 0;
    }

    // Shuts only the writing side: the peer has said everything, and waits.
    void finishSending() const { shutdown(sock, SHUT_WR); }

    void hangUp() {
        if (sock != -1) ::close(sock);
        sock = -1;
    }

    int sock = -1;
    bool connected = false;
};

struct Heard {
    int label;
    int socket_index;
    int bytes;
    bool operator==(const Heard& other) const {
        return label == other.label && socket_index == other.socket_index && bytes == other.bytes;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << "{" << heard.label << ", " << heard.socket_index << ", " << heard.bytes << "}";
}

class Probe : public Object {
  public:
    Probe() { registerInterest(NETWORK_EVENT); }

    int eventHandler(const Event* p_e) override {
        const auto* p_net = dynamic_cast<const EventNetwork*>(p_e);
        if (!p_net) return 0;
        heard.push_back({p_net->getLabel(), p_net->getSocketIndex(), p_net->getBytes()});
        if (take && p_net->getLabel() == DATA) {
            std::string body(static_cast<std::size_t>(p_net->getBytes() - 4), '\0');
            const int got = NetworkManager::getInstance().receive(p_net->getSocketIndex(), &body[0],
                                                                  body.size());
            if (got >= 0) bodies.push_back(body.substr(0, static_cast<std::size_t>(got)));
            if (got >= 0 && !answer.empty())
                NetworkManager::getInstance().send(p_net->getSocketIndex(), answer.data(),
                                                   static_cast<int>(answer.size()));
        }
        return 1;
    }

    int heardOf(int label) const {
        int count = 0;
        for (const Heard& h : heard)
            count += h.label == label;
        return count;
    }

    bool take = false;
    // Sent back for every message taken, when not empty.
    std::string answer;
    std::vector<Heard> heard;
    std::vector<std::string> bodies;
};

// Loopback delivers at once in practice; these wait up to two seconds
// only so that a busy machine cannot fail the test.
inline bool waitForBytes(int sock_index, int bytes) {
    for (int tries = 0; tries < 2000; tries++) {
        if (NetworkManager::getInstance().isData(sock_index) >= bytes) return true;
        platform::sleepMilliseconds(1);
    }
    return false;
}

// The result of accept() once a peer's connection has arrived (or -1).
inline int acceptPeer() {
    for (int tries = 0; tries < 2000; tries++) {
        const int result = NetworkManager::getInstance().accept();
        if (result != -1) return result;
        platform::sleepMilliseconds(1);
    }
    return -1;
}

// Steps the network as the game loop does, a millisecond apart, until done()
// holds; false when two seconds of steps did not make it so.
inline bool serveUntil(const std::function<bool()>& done) {
    for (int frames = 0; frames < 2000; frames++) {
        NetworkManager::getInstance().serveFrame(0);
        if (done()) return true;
        platform::sleepMilliseconds(1);
    }
    return false;
}

// A port on this machine that takes no connection: its listener's backlog
// is full and it never accepts, so a connect to it waits for an answer
// that never comes.
class UnansweringPort {
  public:
    UnansweringPort() {
        listener = listenOnLoopback(0, port);
        filler = std::make_unique<Peer>(port);
    }
    ~UnansweringPort() { ::close(listener); }
    UnansweringPort(const UnansweringPort&) = delete;
    UnansweringPort& operator=(const UnansweringPort&) = delete;

    int port = 0;

  private:
    int listener = -1;
    std::unique_ptr<Peer> filler;
};

} // namespace zv::test::net
