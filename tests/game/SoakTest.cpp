// Plays the whole program, splash to shut-down, for 20,000 steps of the real
// game loop with a scripted player pressing keys and clicking at random, so
// that games start, waves come and go, heroes die and game-over screens
// return to the start screen many times over. Run under the sanitizers it
// also checks that none of this leaks or touches freed memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/GameManager.h"
#include "engine/effects/SplashScreen.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "game/GameStart.h"
#include "game/Hero.h"
#include "game/loadResources.h"
#include "support/ScriptedPlayer.h"
#include "support/TempFile.h"

namespace {

constexpr int STEPS = 20000;

// Watches the game from the side each step, counting games, waves and
// bosses, and speeds it up: a random player hardly ever clears a wave, so
// while a game runs the referee strikes down one enemy every few steps,
// and a boss once it has fired for a while. Waves then end, bosses come
// and go and the field is cleared over and over, through the objects' own
// destructors, as when they are shot.
class Referee : public zv::Object {
  public:
    Referee() {
        setType("Referee");
        setSolidness(zv::SPECTRAL);
        setVisible(false);
        registerInterest(zv::STEP_EVENT);
    }

    int eventHandler(const zv::Event* p_e) override {
        if (p_e->getType() != zv::STEP_EVENT) return 0;
        // Between two games the game-over screen plays for many steps, and
        // between two bosses come three waves.
        const Hero* p_hero = first<Hero>("Hero");
        if (p_hero && !hero_last_step) games++;
        hero_last_step = p_hero != nullptr;
        zv::Object* p_boss = first<zv::Object>("Boss");
        if (p_boss && boss_age == 0) bosses++;
        boss_age = p_boss ? boss_age + 1 : 0;
        if (!p_hero) return 1;

        furthest_wave = std::max(furthest_wave, p_hero->getWaveCount());
        strike(p_boss);
        return 1;
    }

    int games = 0;
    int furthest_wave = 0;
    int bosses = 0;

  private:
    static constexpr int ENEMY_EVERY = 4;  // steps between two struck enemies
    static constexpr int BOSS_AFTER = 120; // steps a boss lives: eight of its shots

    template <class T> static T* first(const std::string& type) {
        const zv::ObjectList found = zv::WorldManager::getInstance().objectsOfType(type);
        return found.isEmpty() ? nullptr : dynamic_cast<T*>(*found.begin());
    }

    void strike(zv::Object* p_boss) {
        zv::WorldManager& world = zv::WorldManager::getInstance();
        if (p_boss) {
            if (boss_age == BOSS_AFTER) world.markForDelete(p_boss);
            return;
        }
        const zv::ObjectList enemies = world.objectsOfType("Enemy");
        if (enemies.isEmpty() || ++since_strike < ENEMY_EVERY) return;
        since_strike = 0;
        world.markForDelete(enemies.begin()[generator() % enemies.getCount()]);
    }

    bool hero_last_step = false;
    int boss_age = 0; // steps the boss has been in the world; 0 without one
    int since_strike = 0;
    std::minstd_rand generator{3};
};

class SoakTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("ZORVANE_CONFIG", config.path().c_str(), 1);
        setenv("ZORVANE_LOG", log.path().c_str(), 1);
    }

    void TearDown() override {
        if (zv::GameManager::getInstance().isStarted()) zv::GameManager::getInstance().shutDown();
        unsetenv("ZORVANE_CONFIG");
        unsetenv("ZORVANE_LOG");
        zv::Config::getInstance().reset();
    }

    zv::test::TempFile config{"headless:true,\nframe_time:0,\nrandom_seed:7,\n"};
    zv::test::TempFile log{"", ".log"};
};

TEST_F(SoakTest, ScriptedPlay_RunsEveryStepThroughManyGamesAndEndsClean) {
    zv::GameManager& game_manager = zv::GameManager::getInstance();
    ASSERT_EQ(0, game_manager.startUp());
    auto* p_player = new zv::test::ScriptedPlayer(STEPS);
    auto* p_referee = new Referee;

    // As the program's entry does it.
    ASSERT_EQ(0, zv::splash());
    loadResources();
    new GameStart;
    // An enemy passing the bottom, or Q on the start screen, ends the loop
    // as it ends the program; the soak carries on in a fresh loop.
    while (!p_player->isDone())
        game_manager.run();

    EXPECT_EQ(STEPS, p_player->getSteps());
    EXPECT_GE(p_referee->games, 10);
    EXPECT_GE(p_referee->furthest_wave, 5);
    EXPECT_GE(p_referee->bosses, 2);
    game_manager.shutDown();

    const std::string text = log.read();
    EXPECT_EQ(std::string::npos, text.find("Error!")) << text;
}

} // namespace
