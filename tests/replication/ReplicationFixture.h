#pragma once
// Two-process replication tests: managers are singletons, so the host and
// the client each run in a process of their own. The test forks a side
// first, before either starts its engine; the sides talk over loopback and
// each drives its game loop by steps (frame time 3 ms) until its own
// condition holds. A side that is told to wait blocks on a pipe until the
// other says "go", so nothing waits on the wall clock.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/net/NetworkManager.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "support/LoopbackPort.h"
#include "support/TempFile.h"

namespace zv::test::net {

// Steps the loop hand on: frame time 3 ms makes this half a minute at most,
// so a fault ends the test instead of hanging it.
constexpr int MAX_STEPS = 10000;

// Calls its function once a step (with the step count) and ends the loop
// when it answers true or MAX_STEPS passed. The world owns it.
class Stepper : public Object {
  public:
    explicit Stepper(std::function<bool(int)> each_step) : each_step(std::move(each_step)) {
        setType("Stepper");
        setSolidness(SPECTRAL);
        setVisible(false);
        registerInterest(STEP_EVENT);
    }
    int eventHandler(const Event* p_e) override {
        if (p_e->getType() != STEP_EVENT) return 0;
        const int step = static_cast<const EventStep*>(p_e)->getStepCount();
        if (each_step(step) || ++steps >= MAX_STEPS) GameManager::getInstance().setGameOver();
        return 1;
    }

  private:
    std::function<bool(int)> each_step;
    int steps = 0;
};

class ReplicationFixture : public testing::Test {
  protected:
    void SetUp() override {
        port = std::to_string(freeLoopbackPort());
        ASSERT_EQ(0, pipe(go_pipe));
    }

    void TearDown() override {
        if (GameManager::getInstance().isStarted()) GameManager::getInstance().shutDown();
        NetworkManager::getInstance().closeServer();
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        ::close(go_pipe[0]);
        ::close(go_pipe[1]);
        LogManager::getInstance().setFlush(false);
        LogManager::getInstance().setLogLevel(0);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        Config::getInstance().reset();
    }

    // Starts this process's engine, networking on, logging into log_path.
    static void startEngine(const std::string& log_path, const TempFile& config) {
        setenv("ZORVANE_CONFIG", config.path().c_str(), 1);
        setenv("ZORVANE_LOG", log_path.c_str(), 1);
        LogManager::getInstance().setFlush(true);
        LogManager::getInstance().setLogLevel(1);
        GameManager::getInstance().startUp();
    }

    // Runs side in a child process, which ends with side's answer as exit
    // code. With wait_for_go the child blocks until go() before starting.
    void fork(const std::function<int()>& side, bool wait_for_go = false) {
        child = ::fork();
        if (child != 0) return;
        if (wait_for_go) {
            char byte;
            if (read(go_pipe[0], &byte, 1) != 1) _exit(90);
        }
        startEngine(child_log.path(), config);
        const int code = side();
        GameManager::getInstance().shutDown();
        _exit(code);
    }

    void go() const { ASSERT_EQ(1, write(go_pipe[1], "g", 1)); }

    // Whether the child has ended (without waiting for it); its exit code
    // is then in child_code.
    bool childEnded() {
        int status = 0;
        if (child <= 0 || waitpid(child, &status, WNOHANG) != child) return false;
        child = 0;
        child_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    int waitForChild() {
        int status = 0;
        waitpid(child, &status, 0);
        child = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void killChild() {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        child = 0;
    }

    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    std::string port;
    TempFile config{"headless:true,\nnetworking:true,\nframe_time:3,\nhello_timeout:100,\n"
                    "connect_timeout:2000,\nmax_backlog:2000,\n"};
    TempFile log{"", ".log"};
    TempFile child_log{"", ".log"};
    // What the child reports back.
    TempFile report{"", ".txt"};
    pid_t child = 0;
    int child_code = -1;
    int go_pipe[2] = {-1, -1};
};

} // namespace zv::test::net
