#pragma once
// Runs the game headless for each test: the engine started on a
// configuration of its own (no window, frame time 0, a fixed seed), the
// game's resources loaded from the working directory, everything stopped
// again afterwards. Tests drive the loop by steps: the step event through
// the GameManager, input through the InputManager, moves, collisions and
// deletions through the WorldManager's update. The player's state folder,
// where the best score is kept, is a fresh folder of each test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/InputManager.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "game/EventWave.h"
#include "game/Points.h"
#include "game/loadResources.h"
#include "support/ScriptedInput.h"
#include "support/TempFile.h"

namespace game_test {

// Counts the "wave" events it hears.
class WaveProbe : public zv::Object {
  public:
    WaveProbe() {
        setSolidness(zv::SPECTRAL);
        registerInterest(WAVE_EVENT);
    }
    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != WAVE_EVENT) return 0;
        waves++;
        return 1;
    }
    int waves = 0;
};

// A fresh folder under /tmp named by an environment variable while the
// object lives; the variable's value before comes back after.
class TempFolder {
  public:
    explicit TempFolder(const char* variable) : variable(variable) {
        char pattern[] = "/tmp/zorvane-test-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "";
        if (const char* before = std::getenv(variable)) previous = before;
        setenv(variable, folder.c_str(), 1);
    }
    ~TempFolder() {
        if (previous)
            setenv(variable, previous->c_str(), 1);
        else
            unsetenv(variable);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folder; }

  private:
    const char* variable;
    std::string folder;
    std::optional<std::string> previous;
};

class GameFixture : public testing::Test {
  protected:
    void SetUp() override {
        setenv("ZORVANE_CONFIG", config_file.path().c_str(), 1);
        setenv("ZORVANE_LOG", log_file.path().c_str(), 1);
        ASSERT_EQ(0, zv::GameManager::getInstance().startUp());
        loadResources();
    }

    void TearDown() override {
        if (zv::GameManager::getInstance().isStarted()) zv::GameManager::getInstance().shutDown();
        zv::LogManager::getInstance().setLogLevel(0);
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        zv::Config::getInstance().reset();
    }

    // The step event of the loop's next iteration.
    void sendStep() {
        const zv::EventStep step(step_count++);
        zv::GameManager::getInstance().onEvent(&step);
    }

    void update() { zv::WorldManager::getInstance().update(); }

    // Whole iterations without input.
    void step(int count = 1) {
        for (int i = 0; i < count; i++) {
            sendStep();
            update();
        }
    }

    void key(zv::Keyboard::Key key, zv::KeyboardAction action) { zv::test::sendKey(key, action); }

    void click() { zv::test::sendLeftClick(); }

    // Every object of the type, active or not, in the world's order.
    static std::vector<zv::Object*> all(const std::string& type) {
        std::vector<zv::Object*> found;
        for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true))
            if (p_o->getType() == type) found.push_back(p_o);
        return found;
    }

    static int count(const std::string& type) { return static_cast<int>(all(type).size()); }

    // The only object of the type, as its class; null if there is none.
    template <class T> static T* the(const std::string& type) {
        std::vector<zv::Object*> found = all(type);
        return found.size() == 1 ? dynamic_cast<T*>(found.front()) : nullptr;
    }

    // The score display, as the start screen sets it up.
    static Points* makeScore() {
        Points* p_points = new Points;
        p_points->setViewString("Points");
        return p_points;
    }

    // Seeds the C library so that the next random draw passes the test.
    template <class Test> static void seedNextDraw(Test wanted) {
        for (unsigned seed = 1;; seed++) {
            std::srand(seed);
            if (!wanted(zv::randomValue())) continue;
            std::srand(seed);
            return;
        }
    }

    // Keeps the formation still and silent: inactive objects get no steps
    // and are neither moved nor collided.
    static void freezeEnemies() {
        for (zv::Object* p_o : all("Enemy"))
            p_o->setActive(false);
    }

    int step_count = 1;
    zv::test::TempFile log_file{"", ".log"};
    TempFolder state_folder{"XDG_STATE_HOME"};

  private:
    zv::test::TempFile config_file{"headless:true,\nframe_time:0,\nrandom_seed:1,\n"};
};

} // namespace game_test
