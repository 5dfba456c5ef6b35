#pragma once
// Shared by the replay tests: the engine runs headless with no frame time,
// on a configuration and a log of its own, and records into a file of its
// own; every session is one program's life: start, the game, stop.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/display/InputManager.h"
#include "engine/net/NetworkManager.h"
#include "engine/replay/Replay.h"
#include "engine/text/Config.h"
#include "support/TempFile.h"

namespace zv::test {

inline std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ReplayFixture : public testing::Test {
  protected:
    explicit ReplayFixture(const std::string& settings) : config(settings) {}

    void SetUp() override {
        setenv("ZORVANE_CONFIG", config.path().c_str(), 1);
        setenv("ZORVANE_LOG", log.path().c_str(), 1);
        LogManager::getInstance().setFlush(true);
    }

    void TearDown() override {
        if (GameManager::getInstance().isStarted()) GameManager::getInstance().shutDown();
        InputManager::getInstance().setHeadlessReader(nullptr);
        // A listening socket outlives the network manager's shut-down.
        NetworkManager::getInstance().closeServer();
        Replay::getInstance().reset();
        LogManager::getInstance().setFlush(false);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        Config::getInstance().reset();
    }

    bool logMentions(const std::string& fragment) const {
        return log.read().find(fragment) != std::string::npos;
    }

    TempFile config;
    TempFile log{"", ".log"};
    TempFile recording{"", ".zvr"};
};

} // namespace zv::test
