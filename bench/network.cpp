// The network's share of a game-loop frame (NetworkManager::serveFrame(),
// what the loop runs each frame) serving 1, 8 and 64 loopback connections,
// each peer sending one small message per frame that a handler takes.
// Beside it, two anchors carry the same messages in the same process, in
// alternating rounds: ENet (reliable packets, the server's
// enet_host_service() loop) and a plain loop of one non-blocking recv() per
// connection. Peers' writes are not timed. Reports medians of
// microseconds per frame and the ratios; and the engine's step again while
// the session is recorded (the step's end, which writes the step's record
// and hashes the one-object world, timed with it).
//
// Headless, frame time 0, log to /dev/null.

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

#include <enet/enet.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/core/detail/PlatformSockets.h"
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/replay/Replay.h"
#include "engine/world/Object.h"

namespace {

constexpr int BODY_BYTES = 32;
constexpr int MESSAGE_BYTES = BODY_BYTES + 4;
constexpr int ROUNDS = 15;
constexpr int FRAMES_PER_ROUND = 200;
const char* const RECORDING = "/tmp/zorvane-bench-network.zvr";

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

// Microseconds per frame over one round of the engine's network step;
// recorded, each frame ends its step as the loop does.
double engineRound(const std::vector<int>& peers, bool recorded = false) {
    zv::NetworkManager& network = zv::NetworkManager::getInstance();
    zv::Replay& replay = zv::Replay::getInstance();
    if (recorded) {
        replay.record(RECORDING, "network");
        replay.begin(1);
    }
    int64_t spent = 0;
    for (int frame = 0; frame < FRAMES_PER_ROUND; frame++) {
        sendFrame(peers);
        const int64_t start = zv::platform::nowMicroseconds();
        network.serveFrame(0);
        if (recorded) replay.endStep();
        spent += zv::platform::nowMicroseconds() - start;
    }
    if (recorded) replay.end();
    return static_cast<double>(spent) / FRAMES_PER_ROUND;
}

// Microseconds per frame of the whole game loop, networking included.
double loopRound(const std::vector<int>& peers) {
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

// ENet on loopback: one server host, one client host with a peer per
// connection sending reliable packets.
class EnetPair {
  public:
    EnetPair() {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = 0;
        server = enet_host_create(&address, 64, 1, 0, 0);
        client = enet_host_create(nullptr, 64, 1, 0, 0);
        if (!server || !client) std::fprintf(stderr, "network: ENet hosts not made\n");
    }
    ~EnetPair() {
        enet_host_destroy(client);
        enet_host_destroy(server);
    }

    // Connects peers until there are this many, serving both ends.
    void grow(int connections) {
        ENetAddress address = server->address;
        enet_address_set_host(&address, "127.0.0.1");
        while (static_cast<int>(peers.size()) < connections) {
            ENetPeer* p_peer = enet_host_connect(client, &address, 1, 0);
            while (p_peer->state != ENET_PEER_STATE_CONNECTED) {
                serve(client);
                serve(server);
            }
            peers.push_back(p_peer);
        }
    }

    // One reliable message from every peer, sent; then the client hears
    // the server's acknowledgements of the round before.
    void sendFrame() {
        char message[BODY_BYTES] = {};
        for (ENetPeer* p_peer : peers)
            enet_peer_send(p_peer, 0,
                           enet_packet_create(message, sizeof message, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        serve(client);
    }

    // Microseconds per frame over one round of the server's service loop.
    double round() {
        int64_t spent = 0;
        for (int frame = 0; frame < FRAMES_PER_ROUND; frame++) {
            sendFrame();
            const int64_t start = zv::platform::nowMicroseconds();
            taken += serve(server);
            spent += zv::platform::nowMicroseconds() - start;
        }
        return static_cast<double>(spent) / FRAMES_PER_ROUND;
    }

    long taken = 0;

  private:
    // Handles every event waiting on the host: the messages received.
    int serve(ENetHost* p_host) {
        int received = 0;
        ENetEvent event;
        while (enet_host_service(p_host, &event, 0) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            std::copy_n(event.packet->data, event.packet->dataLength, body);
            enet_packet_destroy(event.packet);
            received++;
        }
        return received;
    }

    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    std::vector<ENetPeer*> peers;
    unsigned char body[BODY_BYTES * 2];
};

// Microseconds per frame over one round of bare reads of the same
// messages; with a listener, a server's plain loop: one non-blocking
// accept() too, as a server looks for new peers every frame.
double referenceRound(const std::vector<int>& peers, const std::vector<int>& receivers,
                      int listener) {
    int64_t spent = 0;
    char message[MESSAGE_BYTES];
    for (int frame = 0; frame < FRAMES_PER_ROUND; frame++) {
        sendFrame(peers);
        const int64_t start = zv::platform::nowMicroseconds();
        if (listener != -1 && zv::platform::acceptOn(listener) != -1)
            std::fprintf(stderr, "network: nobody should connect now\n");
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
    if (game.startUp() != 0 || network.setServer("0") != 0 || enet_initialize() != 0) {
        std::fprintf(stderr, "network: the engine or ENet did not start\n");
        return 1;
    }
    network.setMaxSockets(64);
    const int port = network.getServerPort();
    // The plain loop reads from connections of its own.
    const int reference_listener = zv::platform::listenOn("127.0.0.1", "0");
    const int reference_port = zv::platform::localPort(reference_listener);
    auto* p_server = new Server; // the world owns it
    EnetPair enet;

    std::printf("network: one frame's network step with n connections, one %d-byte message each "
                "per frame\n",
                MESSAGE_BYTES);
    std::vector<double> idle, idle_step, idle_recorded;
    for (int round = 0; round < ROUNDS; round++) {
        idle.push_back(loopRound({}));
        idle_step.push_back(engineRound({}));
        idle_recorded.push_back(engineRound({}, true));
    }
    std::printf("  with no connection: the network step %.1f us/frame (%.1f recorded), the whole "
                "loop %.1f\n",
                median(idle_step), median(idle_recorded), median(idle));
    std::printf("  (medians of %d alternating rounds of %d frames, us/frame)\n", ROUNDS,
                FRAMES_PER_ROUND);
    std::printf("  %5s %8s %8s %8s %14s %12s %13s %14s %11s %9s\n", "conns", "engine", "ENet",
                "plain", "plain+accept", "engine/ENet", "engine/plain", "engine/+accept",
                "whole loop", "recorded");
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
        enet.grow(connections);
        std::vector<double> engine, enet_times, reference, server_reference, loop, recorded;
        p_server->taken = 0;
        enet.taken = 0;
        for (int round = 0; round < ROUNDS; round++) {
            engine.push_back(engineRound(peers));
            enet_times.push_back(enet.round());
            reference.push_back(referenceRound(reference_peers, receivers, -1));
            server_reference.push_back(
                referenceRound(reference_peers, receivers, reference_listener));
            loop.push_back(loopRound(peers));
            recorded.push_back(engineRound(peers, true));
        }
        const long expected = 3L * ROUNDS * FRAMES_PER_ROUND * connections;
        if (p_server->taken != expected)
            std::fprintf(stderr, "network: the engine took %ld of %ld messages\n", p_server->taken,
                         expected);
        if (enet.taken != expected / 3)
            std::fprintf(stderr, "network: ENet took %ld of %ld messages\n", enet.taken,
                         expected / 3);
        const double ours = median(engine), theirs = median(enet_times), bare = median(reference),
                     server = median(server_reference);
        std::printf("  %5d %8.1f %8.1f %8.1f %14.1f %12.2f %13.2f %14.2f %11.1f %9.1f\n",
                    connections, ours, theirs, bare, server, ours / theirs, ours / bare,
                    ours / server, median(loop), median(recorded));
    }

    for (const int sock : peers)
        close(sock);
    for (const int sock : reference_peers)
        close(sock);
    for (const int sock : receivers)
        close(sock);
    zv::platform::closeSocket(reference_listener);
    game.shutDown();
    enet_deinitialize();
    std::remove(config_path.c_str());
    std::remove(RECORDING);
    return 0;
}
