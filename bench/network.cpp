// The game loop serving 1, 8 and 64 loopback connections, each peer sending
// one small message per frame that a handler takes. Reports the loop's time
// per frame and the messages it carries per second, beside a reference:
// the same bytes read with plain recv() calls and no engine, timed in
// alternating rounds in this process. Peers' writes are not timed.
//
// Headless, frame time 0 (the loop never sleeps), log to /dev/null.

#include <algorithm>
#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/Platform.h"
#include "engine/core/PlatformSockets.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/world/Object.h"

namespace {

constexpr int BODY_BYTES = 32;
constexpr int MESSAGE_BYTES = BODY_BYTES + 4;
constexpr int ROUNDS = 15;
constexpr int FRAMES_PER_ROUND = 200;

// Ends each run() after one iteration, and takes every message announced.
class Server : public zv::Object {
  public:
    Server() {
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::NETWORK_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() == zv::STEP_EVENT) {
            zv::GameManager::getInstance().setGameOver();
            return 1;
        }
        const auto* p_net = static_cast<const zv::EventNetwork*>(p_e);
        if (p_net->getLabel() != zv::DATA) return 0;
        if (zv::NetworkManager::getInstance().receive(p_net->getSocketIndex(), body, sizeof body) ==
            BODY_BYTES)
            taken++;
        return 1;
    }

    char body[BODY_BYTES];
    long taken = 0;
};

std::string temporaryFile(const std::string& contents) {
    char path[] = "/tmp/zorvane-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, contents.data(), contents.size()) < 0) std::perror("temporary file");
    close(fd);
    return path;
}

// A blocking client socket connected to the port on this machine.
int connectTo(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        std::perror("connect");
    return sock;
}

// One message from every peer.
void sendFrame(const std::vector<int>& peers) {
    char message[MESSAGE_BYTES] = {};
    const int32_t length = MESSAGE_BYTES;
    std::copy_n(reinterpret_cast<const char*>(&length), sizeof length, message);
    for (const int peer : peers)
        if (send(peer, message, sizeof message, MSG_NOSIGNAL) != MESSAGE_BYTES) std::perror("send");
}

// Microseconds per frame over one round of the engine's loop.
double engineRound(const std::vector<int>& peers) {
    zv::GameManager& game = zv::GameManager::getInstance();
    int64_t spent = 0;
    for (int frame = 0; frame < FRAMES_PER_ROUND; frame++) {
        sendFrame(peers);
        const int64_t start = zv::platform::nowMicroseconds();
        game.run();
        spent += zv::platform::nowMicroseconds() - start;
    }
    return static_cast<double>(spent) / FRAMES_PER_ROUND;
}

// Microseconds per frame over one round of bare reads of the same messages.
double referenceRound(const std::vector<int>& peers, const std::vector<int>& receivers) {
    int64_t spent = 0;
    char message[MESSAGE_BYTES];
    for (int frame = 0; frame < FRAMES_PER_ROUND; frame++) {
        sendFrame(peers);
        const int64_t start = zv::platform::nowMicroseconds();
        for (const int receiver : receivers)
            if (recv(receiver, message, sizeof message, MSG_DONTWAIT) != MESSAGE_BYTES)
                std::perror("recv");
        spent += zv::platform::nowMicroseconds() - start;
    }
    return static_cast<double>(spent) / FRAMES_PER_ROUND;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    const std::string config_path =
        temporaryFile("headless:true,\nframe_time:0,\nnetworking:true,\n");
    setenv("ZORVANE_CONFIG", config_path.c_str(), 1);
    setenv("ZORVANE_LOG", "/dev/null", 1);
    zv::GameManager& game = zv::GameManager::getInstance();
    zv::NetworkManager& network = zv::NetworkManager::getInstance();
    if (game.startUp() != 0 || network.setServer("0") != 0) {
        std::fprintf(stderr, "network: the engine did not start\n");
        return 1;
    }
    network.setMaxSockets(64);
    const int port = network.getServerPort();
    // The reference reads from connections of its own.
    const int reference_listener = zv::platform::listenOn("127.0.0.1", "0");
    const int reference_port = zv::platform::localPort(reference_listener);
    auto* p_server = new Server; // the world owns it

    std::printf("network: loop frame with n connections, one %d-byte message each per frame\n",
                MESSAGE_BYTES);
    std::vector<double> idle;
    for (int round = 0; round < ROUNDS; round++)
        idle.push_back(engineRound({}));
    std::printf("  the loop with no connection: %.1f us/frame\n", median(idle));
    std::printf("  (medians of %d alternating rounds of %d frames)\n", ROUNDS, FRAMES_PER_ROUND);
    std::printf("  %5s %14s %16s %18s %8s\n", "conns", "loop us/frame", "messages/s",
                "bare recv us/frame", "ratio");
    std::vector<int> peers, reference_peers, receivers;
    for (const int connections : {1, 8, 64}) {
        while (static_cast<int>(peers.size()) < connections) {
            peers.push_back(connectTo(port));
            while (network.accept() < 0) {
            }
            reference_peers.push_back(connectTo(reference_port));
            int receiver = -1;
            while (receiver == -1)
                receiver = zv::platform::acceptOn(reference_listener);
            receivers.push_back(receiver);
        }
        std::vector<double> engine, reference;
        p_server->taken = 0;
        for (int round = 0; round < ROUNDS; round++) {
            engine.push_back(engineRound(peers));
            reference.push_back(referenceRound(reference_peers, receivers));
        }
        if (p_server->taken != static_cast<long>(ROUNDS) * FRAMES_PER_ROUND * connections)
            std::fprintf(stderr, "network: only %ld messages taken\n", p_server->taken);
        const double loop = median(engine), bare = median(reference);
        std::printf("  %5d %14.1f %16.0f %18.1f %8.1f\n", connections, loop,
                    connections * 1e6 / loop, bare, loop / bare);
    }

    for (const int sock : peers)
        close(sock);
    for (const int sock : reference_peers)
        close(sock);
    for (const int sock : receivers)
        close(sock);
    zv::platform::closeSocket(reference_listener);
    game.shutDown();
    std::remove(config_path.c_str());
    return 0;
}
