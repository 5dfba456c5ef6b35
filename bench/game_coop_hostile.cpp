// Starfall's joined side against a hostile host on loopback, measured. A
// fake host (plain sockets, no engine) welcomes the game's client and then,
// 30 times a second, sends one flood; after some seconds the joined player
// presses Q on the start screen. For each flood it reports the joined
// side's frames a second and its longest frame, its resident memory (at the
// end and at most), its CPU time, and how long Q took to end the game.
// Floods:
// - "sparks N": N bursts of sparks at the game's largest scale a step;
// - "creations N": N new objects a step, never deleted;
// - "parts N": a whole world that never finishes, N new objects a step;
// - "churn N": N objects made and deleted again in every step;
// - "messages N": N empty messages a step.
// Usage: game_coop_hostile [seconds, 8] [headless|window] [flood count]...
// With no flood given it runs sparks 10, 100 and 2000, creations 1000 and
// parts 1000. "window" draws in a window (under xvfb-run on a machine
// without a screen), as a player's game does. ZORVANE_LOG, when set, names
// the joined side's log. Run from the project root, where the sprites and
// sounds are.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/world/WorldManager.h"
#include "game/GameStart.h"
#include "game/loadResources.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/ScriptedInput.h"

namespace {

constexpr int FRAME_MS = 33;
// A joined side past this much memory is stopped: the figure is then "more".
constexpr rlim_t MEMORY_LIMIT = 6ULL << 30;
// How long Q may take before the joined side is taken to ignore it.
constexpr int Q_PATIENCE_MS = 20000;
// The host stops queueing floods while this much waits for the client.
constexpr std::size_t MOST_PENDING = 4 << 20;

struct Flood {
    std::string kind;
    int count;
};

int64_t nowMs() {
    return zv::platform::nowMicroseconds() / 1000;
}

// Kilobytes of a "VmRSS:" or "VmHWM:" line of /proc/self/status.
long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, std::strlen(key), key) == 0)
            return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

std::string frame(const std::string& body) {
    const int32_t length = static_cast<int32_t>(body.size() + 4);
    return std::string(reinterpret_cast<const char*>(&length), 4) + body;
}

// The host's message of one step of the flood; new objects take ids from next_id.
std::string floodMessage(const Flood& flood, int step, int& next_id) {
    if (flood.kind == "sparks") {
        std::string body = "kind:delta,step:" + std::to_string(step) + ",\n";
        for (int i = 0; i < flood.count; i++)
            body += "!0 name:sparks/3/1,x:" + std::to_string(i % 80) + ",y:12,\n";
        return frame(body);
    }
    if (flood.kind == "messages") {
        std::string bytes;
        for (int i = 0; i < flood.count; i++)
            bytes += frame("kind:delta,step:" + std::to_string(step) + ",\n");
        return bytes;
    }
    if (flood.kind == "churn") {
        std::string body = "kind:delta,step:" + std::to_string(step) + ",\n";
        for (int i = 0; i < flood.count; i++)
            body += "+" + std::to_string(i + 1) + " type:Rock,\n-" + std::to_string(i + 1) + "\n";
        return frame(body);
    }
    std::string body = flood.kind == "parts" ? "kind:world,step:1,more:true,\n"
                                             : "kind:delta,step:" + std::to_string(step) + ",\n";
    for (int i = 0; i < flood.count; i++)
        body += "+" + std::to_string(next_id++) + " type:Rock,pos-x:" + std::to_string(i % 80) +
                ",pos-y:5,\n";
    return frame(body);
}

// What the joined side measured, written to the report file.
struct Figures {
    int frames = 0;
    int64_t longest_frame_ms = 0;
    int64_t ran_ms = 0;
    int64_t q_ms = -1;
    long rss_kb = 0;
    long peak_kb = 0;
    double cpu_s = 0;
    // The last step of the host's the joined side applied.
    int host_step = -1;
};

// Counts the joined side's frames and presses Q once its time is up.
class Meter : public zv::Object {
  public:
    Meter(int seconds, Figures& figures) : seconds(seconds), figures(figures) {
        setSolidness(zv::SPECTRAL);
        registerInterest(zv::STEP_EVENT);
    }
    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        const int64_t now = nowMs();
        if (figures.frames > 0)
            figures.longest_frame_ms = std::max(figures.longest_frame_ms, now - last);
        if (figures.frames == 0) began = now;
        last = now;
        figures.frames++;
        if (pressed_at < 0 && now - began >= seconds * 1000) {
            // The player pressed Q when the time was up; the game sees it now.
            pressed_at = began + seconds * 1000;
            figures.ran_ms = now - began;
            zv::test::sendKey(zv::Keyboard::Q, zv::KEY_PRESSED);
        }
        return 1;
    }
    int64_t pressed_at = -1;

  private:
    int seconds;
    Figures& figures;
    int64_t began = 0;
    int64_t last = 0;
};

void startJoinedSide(const std::string& port, int seconds, bool window, const std::string& report) {
    const rlimit limit{MEMORY_LIMIT, MEMORY_LIMIT};
    setrlimit(RLIMIT_AS, &limit);
    char path[] = "/tmp/zorvane-bench-hostile-XXXXXX";
    const int fd = mkstemp(path);
    // As the game's --join sets it.
    const std::string config =
        std::string(window ? "" : "headless:true,\n") +
        "networking:true,\nsound:off,\nidle_timeout:5000,\nframe_time:" + std::to_string(FRAME_MS) +
        ",\n";
    if (write(fd, config.data(), config.size()) < 0) std::perror("write");
    close(fd);
    setenv("ZORVANE_CONFIG", path, 1);
    setenv("ZORVANE_LOG", "/dev/null", 0);
    if (zv::GameManager::getInstance().startUp() != 0) _exit(1);
    unlink(path);
    loadResources();
    new GameStart(CoopOptions{CoopOptions::JOIN, "127.0.0.1", port});
    Figures figures;
    auto* p_meter = new Meter(seconds, figures);
    zv::GameManager::getInstance().run();
    figures.q_ms = nowMs() - p_meter->pressed_at;
    for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects())
        if (p_o->getType() == "ReplicationClient")
            figures.host_step = static_cast<zv::ReplicationClient*>(p_o)->getHostStep();
    figures.rss_kb = statusKilobytes("VmRSS:");
    figures.peak_kb = statusKilobytes("VmHWM:");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    figures.cpu_s = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::ofstream(report) << figures.frames << " " << figures.longest_frame_ms << " "
                          << figures.ran_ms << " " << figures.q_ms << " " << figures.rss_kb << " "
                          << figures.peak_kb << " " << figures.cpu_s << " " << figures.host_step
                          << "\n";
    _exit(0);
}

// Whether the child ended, within ms milliseconds.
bool ended(pid_t child, int ms) {
    for (int waited = 0;; waited += 10) {
        if (waitpid(child, nullptr, WNOHANG) == child) return true;
        if (waited >= ms) return false;
        usleep(10000);
    }
}

// The fake host: welcomes the client, then floods it until it leaves.
// False when the joined side had to be killed.
bool host(int listener, pid_t child, const Flood& flood, int seconds) {
    pollfd waiting{listener, POLLIN, 0};
    if (poll(&waiting, 1, 20000) != 1) return ended(child, 0);
    const int sock = accept(listener, nullptr, nullptr);
    std::string pending = frame("kind:welcome,client:1,\n");
    const int64_t began = nowMs();
    int next_id = 1;
    char drain[65536];
    for (int step = 1;; step++) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            close(sock);
            return true;
        }
        if (nowMs() - began > (seconds * 1000 + Q_PATIENCE_MS)) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(sock);
            return false;
        }
        if (pending.size() < MOST_PENDING) pending += floodMessage(flood, step, next_id);
        const ssize_t sent =
            send(sock, pending.data(), pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) pending.erase(0, static_cast<std::size_t>(sent));
        if (sent < 0 && errno != EAGAIN) break;
        while (recv(sock, drain, sizeof drain, MSG_DONTWAIT) > 0) {
        }
        const int64_t next = began + static_cast<int64_t>(step) * FRAME_MS;
        const int64_t wait = next - nowMs();
        if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000));
    }
    close(sock);
    return ended(child, Q_PATIENCE_MS);
}

void measure(const Flood& flood, int seconds, bool window) {
    int port = 0;
    const int listener = zv::test::listenOnLoopback(4, port);
    char report[] = "/tmp/zorvane-bench-hostile-report-XXXXXX";
    close(mkstemp(report));
    const pid_t child = fork();
    if (child == 0) {
        close(listener);
        startJoinedSide(std::to_string(port), seconds, window, report);
    }
    const bool survived = host(listener, child, flood, seconds);
    close(listener);
    Figures f;
    std::ifstream in(report);
    const bool reported =
        static_cast<bool>(in >> f.frames >> f.longest_frame_ms >> f.ran_ms >> f.q_ms >> f.rss_kb >>
                          f.peak_kb >> f.cpu_s >> f.host_step);
    unlink(report);
    std::printf("%-9s %5d/step: ", flood.kind.c_str(), flood.count);
    if (!survived || !reported) {
        std::printf("the joined side did not end on Q (killed, or past %llu MB)\n",
                    static_cast<unsigned long long>(MEMORY_LIMIT >> 20));
        return;
    }
    std::printf("%5.1f frames/s, longest frame %4lld ms, RSS %5ld MB (peak %5ld MB), "
                "CPU %5.2f s in %.1f s, host step %d seen, Q ended it in %lld ms\n",
                f.frames * 1000.0 / std::max<int64_t>(1, f.ran_ms),
                static_cast<long long>(f.longest_frame_ms), f.rss_kb / 1024, f.peak_kb / 1024,
                f.cpu_s, f.ran_ms / 1000.0, f.host_step, static_cast<long long>(f.q_ms));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
    const bool window = argc > 2 && std::strcmp(argv[2], "window") == 0;
    std::vector<Flood> floods;
    for (int i = 3; i + 1 < argc; i += 2)
        floods.push_back({argv[i], std::atoi(argv[i + 1])});
    if (floods.empty())
        floods = {{"sparks", 10},
                  {"sparks", 100},
                  {"sparks", 2000},
                  {"creations", 1000},
                  {"parts", 1000}};
    std::printf("the joined side (%s) against a hostile host, %d s of each flood, %d ms frames\n",
                window ? "window" : "headless", seconds, FRAME_MS);
    for (const Flood& flood : floods)
        measure(flood, seconds, window);
    return 0;
}
