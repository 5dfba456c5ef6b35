// Starfall for two on loopback, headless, measured: a host and a joined
// game in two processes. The host's player holds D and A in turn and
// fires; the first full wave is played for a while (while thirty enemies
// or more are in it, at most PHASE_STEPS), then the waves are cut short
// until the boss comes, and the boss fight is played for a while. Reports:
// - bytes the host sends per step during a full wave and during the boss
//   fight (average, 95th percentile, most);
// - how long after the host's world update of a step the joined side draws
//   it (from the host's after-update event to the joined side's), in
//   milliseconds and in steps of the frame time;
// - the most bytes ever queued for the client, the host's heap in use
//   beside the number of objects in its world through a long run, and the
//   client's heap early and late, for growth.
// - the host's CPU time per step while everyone is in.
// Usage: game_coop [frame time ms, 33] [steps, 1500] [partners, 1]
// [watchers, 0]. The defaults take about 50 s; "game_coop 0 18000" is ten
// minutes of play, sped up; "game_coop 33 1500 3 8" is a full house. Bytes
// are what the host sends to all, and to each of them.
// Run from the project root, where the sprites and sounds are.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/EventAfterUpdate.h"
#include "engine/core/GameManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/net/NetworkManager.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/ReplicationHost.h"
#include "engine/world/WorldManager.h"
#include "game/GameStart.h"
#include "game/Hero.h"
#include "game/coop.h"
#include "game/loadResources.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/ScriptedInput.h"

namespace {

// Steps of each measured phase.
constexpr int PHASE_STEPS = 300;
// Steps between two looks at the host's heap.
constexpr int HEAP_EVERY = 2000;

// Who joins the host, from the command line.
int partners = 1;
int watchers = 0;

// Whether every partner and watcher has joined the host.
bool everyoneIn() {
    const zv::ReplicationHost* p_host = coopHost();
    return p_host && static_cast<int>(p_host->getClients().size()) == partners &&
           p_host->getWatcherCount() == watchers;
}

// This process's CPU time so far, in nanoseconds.
int64_t cpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Heap in use: the measures' room is taken at once, so growth is the game's.
long heapKilobytes() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

void startEngine(int frame_time) {
    char path[] = "/tmp/zorvane-bench-coop-XXXXXX";
    const int fd = mkstemp(path);
    const std::string config =
        "headless:true,\nnetworking:true,\nsound:off,\nrandom_seed:1,\nframe_time:" +
        std::to_string(frame_time) + ",\n";
    if (write(fd, config.data(), config.size()) < 0) std::perror("write");
    close(fd);
    setenv("ZORVANE_CONFIG", path, 1);
    setenv("ZORVANE_LOG", "/dev/null", 1);
    if (zv::GameManager::getInstance().startUp() != 0) std::exit(1);
    unlink(path);
    loadResources();
}

std::vector<zv::Object*> all(const std::string& type) {
    std::vector<zv::Object*> found;
    for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true))
        if (p_o->getType() == type) found.push_back(p_o);
    return found;
}

// The joined side: notes when each host step is about to be drawn, until
// the host leaves.
class Watcher : public zv::Object {
  public:
    // Room for arrivals is taken at once: the memory figures show the game's.
    Watcher(zv::ReplicationClient* p_client, std::string port, int steps)
        : p_client(p_client), port(std::move(port)) {
        arrivals.reserve(static_cast<std::size_t>(steps) + 1000);
        setSolidness(zv::SPECTRAL);
        registerInterest(zv::AFTER_UPDATE_EVENT);
    }
    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::AFTER_UPDATE_EVENT) return 0;
        const int host_step = p_client->getHostStep();
        if (host_step != last) arrivals.push_back({host_step, zv::platform::nowMicroseconds()});
        last = host_step;
        if (arrivals.size() == 100) early_kilobytes = heapKilobytes();
        // Many connecting at once may find the greeting pool full: again.
        if (p_client->getState() == zv::ReplicationClient::FAILED) {
            if (p_client->isWatching())
                p_client->watch("127.0.0.1", port);
            else
                p_client->join("127.0.0.1", port);
        }
        if (p_client->getState() == zv::ReplicationClient::HOST_LEFT)
            zv::GameManager::getInstance().setGameOver();
        return 1;
    }
    struct Arrival {
        int host_step;
        int64_t at;
    };
    std::vector<Arrival> arrivals;
    long early_kilobytes = 0;

  private:
    zv::ReplicationClient* p_client;
    std::string port;
    int last = -1;
};

// What the host's side measures; it outlives the world.
struct Measures {
    std::vector<int> wave_bytes;
    // Once the first full wave thinned out, or was measured long enough.
    bool wave_over = false;
    std::vector<int> boss_bytes;
    std::vector<std::pair<int, int64_t>> sent;
    int most_queued = 0;
    // Heap in use and objects in the world, every HEAP_EVERY steps.
    std::vector<std::pair<long, int>> heap;
    int steps_played = 0;
    // The host's CPU time when everyone was in, and at the last step.
    int64_t cpu_from = 0;
    int64_t cpu_to = 0;
};

// The host's player at each step's start, and the measurements after the
// update, once the host has sent the step.
class Driver : public zv::Object {
  public:
    // Room for the measures is taken at once: the memory figures show the game's.
    Driver(int soak_steps, Measures& m) : soak_steps(soak_steps), m(m) {
        m.sent.reserve(static_cast<std::size_t>(soak_steps));
        m.boss_bytes.reserve(static_cast<std::size_t>(soak_steps));
        setSolidness(zv::SPECTRAL);
        registerInterest(zv::STEP_EVENT);
        registerInterest(zv::AFTER_UPDATE_EVENT);
    }
    int eventHandler(const zv::Event* p_e) override {
        const int step = static_cast<const zv::EventStep*>(p_e)->getStepCount();
        if (p_e->getType() == zv::AFTER_UPDATE_EVENT)
            measure(step);
        else
            play(step);
        return 1;
    }

  private:
    void measure(int step) {
        if (!everyoneIn()) return;
        zv::ReplicationHost* p_host = coopHost();
        if (m.cpu_from == 0) m.cpu_from = cpuNanoseconds();
        m.cpu_to = cpuNanoseconds();
        m.sent.push_back({step, zv::platform::nowMicroseconds()});
        m.most_queued =
            std::max(m.most_queued, zv::NetworkManager::getInstance().getQueuedBytes(0));
        const int bytes = p_host->getLastStepBytes();
        // Only the first full wave: later ones are cut short, mostly their start.
        const bool full = all("Enemy").size() >= 30;
        if (!full && !m.wave_bytes.empty()) m.wave_over = true;
        if (full && !m.wave_over) m.wave_bytes.push_back(bytes);
        if (m.wave_bytes.size() >= PHASE_STEPS) m.wave_over = true;
        if (!all("Boss").empty()) m.boss_bytes.push_back(bytes);
        ++m.steps_played;
        if (m.steps_played % HEAP_EVERY == 0)
            m.heap.push_back(
                {heapKilobytes(), zv::WorldManager::getInstance().getAllObjects(true).getCount()});
        if (m.steps_played >= soak_steps) zv::GameManager::getInstance().setGameOver();
    }

    void play(int step) {
        if (!everyoneIn()) return;
        const std::vector<zv::Object*> screens = all("GameStart");
        if (!screens.empty() && screens.front()->isActive()) {
            zv::test::sendKey(zv::Keyboard::P, zv::KEY_PRESSED);
            return;
        }
        zv::test::sendKey((step / 40) % 2 ? zv::Keyboard::A : zv::Keyboard::D, zv::KEY_HELD);
        if (step % 4 == 0) zv::test::sendLeftClick();
        // Once a full wave is measured, waves are cut short until the boss.
        if (m.wave_over && all("Boss").empty())
            for (zv::Object* p_enemy : all("Enemy"))
                zv::WorldManager::getInstance().markForDelete(p_enemy);
    }

    int soak_steps;
    Measures& m;
};

struct Summary {
    double average;
    int p95;
    int most;
};

Summary summarise(std::vector<int> values) {
    if (values.empty()) return {0, 0, 0};
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (int v : values)
        sum += v;
    return {sum / values.size(), values[values.size() * 95 / 100], values.back()};
}

} // namespace

int main(int argc, char* argv[]) {
    const int frame_time = argc > 1 ? std::atoi(argv[1]) : 33;
    const int soak_steps = argc > 2 ? std::atoi(argv[2]) : 1500;
    partners = argc > 3 ? std::atoi(argv[3]) : 1;
    watchers = argc > 4 ? std::atoi(argv[4]) : 0;
    const int others = partners + watchers;
    const std::string port = std::to_string(zv::test::freeLoopbackPort());
    int go[2];
    if (pipe(go) != 0) return 1;
    char report[] = "/tmp/zorvane-bench-coop-report-XXXXXX";
    close(mkstemp(report));

    // The first partner reports; the others only take part.
    std::vector<pid_t> children;
    for (int i = 0; i < others; i++) {
        const pid_t child = fork();
        if (child != 0) {
            children.push_back(child);
            continue;
        }
        char byte;
        if (read(go[0], &byte, 1) != 1) _exit(1);
        startEngine(frame_time);
        CoopOptions coop{i < partners ? CoopOptions::JOIN : CoopOptions::WATCH, "127.0.0.1", port};
        new GameStart(coop);
        auto* p_client = static_cast<zv::ReplicationClient*>(all("ReplicationClient").front());
        auto* p_watcher = new Watcher(p_client, port, soak_steps);
        zv::GameManager::getInstance().run();
        if (i > 0) {
            zv::GameManager::getInstance().shutDown();
            _exit(0);
        }
        std::ofstream out(report);
        out << p_watcher->early_kilobytes << " " << heapKilobytes() << "\n";
        for (const auto& arrival : p_watcher->arrivals)
            out << arrival.host_step << " " << arrival.at << "\n";
        out.close();
        zv::GameManager::getInstance().shutDown();
        _exit(0);
    }
    startEngine(frame_time);
    new GameStart(CoopOptions{CoopOptions::HOST, "", port});
    Measures m;
    new Driver(soak_steps, m);
    for (int i = 0; i < others; i++)
        if (write(go[1], "g", 1) != 1) return 1;
    zv::GameManager::getInstance().run();
    zv::GameManager::getInstance().shutDown();
    for (pid_t child : children)
        waitpid(child, nullptr, 0);

    std::ifstream in(report);
    long client_early = 0;
    long client_late = 0;
    in >> client_early >> client_late;
    std::vector<int64_t> sent_at(m.sent.empty() ? 0 : m.sent.back().first + 1, 0);
    for (const auto& s : m.sent)
        sent_at[s.first] = s.second;
    std::vector<int> delays_us;
    int host_step = 0;
    int64_t at = 0;
    while (in >> host_step >> at)
        if (host_step >= 0 && host_step < static_cast<int>(sent_at.size()) && sent_at[host_step])
            delays_us.push_back(static_cast<int>(at - sent_at[host_step]));
    unlink(report);

    const Summary wave = summarise(m.wave_bytes);
    const Summary boss = summarise(m.boss_bytes);
    const Summary delay = summarise(delays_us);
    std::printf("frame time %d ms, %d steps played, %d partners and %d watchers\n", frame_time,
                m.steps_played, partners, watchers);
    const double each = std::max(1, others);
    std::printf("bytes/step  full wave: avg %.0f  p95 %d  max %d  (%zu steps); each: avg %.0f\n",
                wave.average, wave.p95, wave.most, m.wave_bytes.size(), wave.average / each);
    std::printf("bytes/step  boss fight: avg %.0f  p95 %d  max %d  (%zu steps); each: avg %.0f\n",
                boss.average, boss.p95, boss.most, m.boss_bytes.size(), boss.average / each);
    std::printf("host CPU per step: %.0f us\n",
                static_cast<double>(m.cpu_to - m.cpu_from) / 1000 / std::max(1, m.steps_played));
    if (frame_time > 0)
        std::printf("host updated -> client drawn: avg %.2f ms  p95 %.2f ms  max %.2f ms  "
                    "(avg %.2f steps, %zu steps seen)\n",
                    delay.average / 1000, delay.p95 / 1000.0, delay.most / 1000.0,
                    delay.average / 1000 / frame_time, delays_us.size());
    std::printf("most bytes queued for the client: %d\n", m.most_queued);
    std::printf("host heap KB in use (objects in the world), every %d steps:", HEAP_EVERY);
    for (const auto& look : m.heap)
        std::printf(" %ld (%d)", look.first, look.second);
    std::printf("\nclient heap KB in use: %ld after 100 steps, %ld at the end\n", client_early,
                client_late);
    return 0;
}
