// Runs the real game loop headless over an empty world at the default frame
// time, and reports how steadily it paces frames and what the sleeping loop
// costs in CPU. Expect a median period within 1 ms of the frame time and a
// small fraction of one core.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/world/Object.h"

namespace {

constexpr int FRAMES = 300;

// Notes the time of every step and ends the loop after FRAMES periods.
// Invisible and spectral, so the world stays effectively empty.
class FrameTimer : public zv::Object {
  public:
    FrameTimer() {
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        step_times.reserve(FRAMES + 1);
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        step_times.push_back(zv::platform::nowMicroseconds());
        if (static_cast<int>(step_times.size()) == FRAMES + 1)
            zv::GameManager::getInstance().setGameOver();
        return 1;
    }

    std::vector<int64_t> step_times;
};

// A file under /tmp holding contents; the name goes into the environment variable.
std::string temporaryFile(const char* variable, const std::string& contents) {
    char path[] = "/tmp/zorvane-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return "";
    if (write(fd, contents.data(), contents.size()) < 0) std::perror("write");
    close(fd);
    setenv(variable, path, 1);
    return path;
}

int64_t cpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto micros = [](timeval t) { return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_usec; };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

double medianPeriodMilliseconds(const std::vector<int64_t>& step_times) {
    std::vector<int64_t> periods;
    for (std::size_t i = 1; i < step_times.size(); i++)
        periods.push_back(step_times[i] - step_times[i - 1]);
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    return periods[periods.size() / 2] / 1000.0;
}

} // namespace

int main() {
    // Default settings apart from the window; the log goes to a scratch file.
    const std::string config_path = temporaryFile("ZORVANE_CONFIG", "headless:true,\n");
    const std::string log_path = temporaryFile("ZORVANE_LOG", "");
    zv::GameManager& game_manager = zv::GameManager::getInstance();
    if (game_manager.startUp() != 0) {
        std::fprintf(stderr, "loop_pacing: the engine did not start\n");
        return 1;
    }

    auto* timer = new FrameTimer; // the world owns it
    const int64_t wall_start = zv::platform::nowMicroseconds();
    const int64_t cpu_start = cpuMicroseconds();
    game_manager.run();
    const int64_t cpu_used = cpuMicroseconds() - cpu_start;
    const int64_t wall_used = zv::platform::nowMicroseconds() - wall_start;

    std::printf("loop_pacing: %d frames at frame time %d ms\n", FRAMES,
                game_manager.getFrameTime());
    std::printf("  median frame period: %.3f ms\n", medianPeriodMilliseconds(timer->step_times));
    std::printf("  CPU use: %.4f of one core (%.1f ms over %.1f s)\n",
                static_cast<double>(cpu_used) / wall_used, cpu_used / 1000.0, wall_used / 1e6);

    game_manager.shutDown();
    std::remove(config_path.c_str());
    std::remove(log_path.c_str());
    return 0;
}
