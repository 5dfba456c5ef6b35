// P or Esc during a game pauses it, and again resumes it: the world stands
// still meanwhile and the game music holds.

#include <vector>

#include "GameFixture.h"
#include "engine/core/detail/PlatformAudio.h"
#include "engine/resources/ResourceManager.h"
#include "game/GameStart.h"
#include "game/Hero.h"
#include "game/Pause.h"

namespace game_test {
namespace {

using zv::Vector;

bool paused() {
    return zv::GameManager::getInstance().isPaused();
}

// Copies the positions, so the list stays a snapshot to compare with after the objects have moved.
// Both lists must come in the same order.
std::vector<Vector> positions(const std::vector<zv::Object*>& objects) {
    std::vector<Vector> found;
    for (const zv::Object* p_o : objects)
        found.push_back(p_o->getPosition());
    return found;
}

class PauseTest : public GameFixture, public testing::WithParamInterface<zv::Keyboard::Key> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The P that starts the game creates the hero at once, so it can be looked up without an
        // update() in between.
        new GameStart;
        key(zv::Keyboard::P, zv::KEY_PRESSED);
        p_hero = the<Hero>("Hero");
        ASSERT_NE(nullptr, p_hero);
    }

    // One iteration of the loop in which the player holds D and the button.
    void playStep() {
        sendStep();
        key(zv::Keyboard::D, zv::KEY_HELD);
        click();
        update();
    }

    void press() { key(GetParam(), zv::KEY_PRESSED); }

    Hero* p_hero = nullptr;
};

TEST_P(PauseTest, PausesTheGameUntilPressedAgain_TheWorldStandsStillMeanwhile) {
    // 25 steps pass the 20 before a first shot, so a click that got through the pause would add a
    // bullet.
    step(25);
    const std::vector<Vector> enemies = positions(all("Enemy"));
    const Vector hero = p_hero->getPosition();
    const int bullets = count("Bullet");
    zv::Music* p_music = zv::ResourceManager::getInstance().getMusic("game music");
    ASSERT_NE(nullptr, p_music);
    // Without a device music is always stopped.
    const bool audible = zv::platform::audioDeviceOpens();
    const auto silent = sf::SoundSource::Stopped;

    press();
    // The key stays down after its press; a held report must not switch the pause back off.
    key(GetParam(), zv::KEY_HELD);
    EXPECT_TRUE(paused());
    Pause* p_pause = findPause();
    ASSERT_NE(nullptr, p_pause);
    EXPECT_TRUE(p_pause->isVisible());
    EXPECT_EQ("Paused", p_pause->getViewString());
    EXPECT_EQ(audible ? sf::SoundSource::Paused : silent, p_music->getStatus());
    // Without the pause, 60 steps holding D would move the hero 20 cells.
    for (int i = 0; i < 60; i++)
        playStep();
    EXPECT_EQ(enemies, positions(all("Enemy")));
    EXPECT_EQ(hero, p_hero->getPosition());
    EXPECT_EQ(bullets, count("Bullet"));

    press();
    EXPECT_FALSE(paused());
    EXPECT_FALSE(p_pause->isVisible());
    EXPECT_EQ(audible ? sf::SoundSource::Playing : silent, p_music->getStatus());
    // Three steps are one cell, so the hero moves by exactly 1: input sent during the pause was
    // not stored up.
    for (int i = 0; i < 3; i++)
        playStep();
    EXPECT_NE(enemies, positions(all("Enemy")));
    EXPECT_EQ(hero + Vector(1, 0), p_hero->getPosition());
}

TEST_P(PauseTest, TheKeyThatStartedTheGame_PausesNothing_NorDoesItsHold) {
    // P is held in both cases, because it started the game. With Esc as the key, the hold and
    // release below come without a press.
    key(zv::Keyboard::P, zv::KEY_HELD);
    step();
    key(GetParam(), zv::KEY_HELD);
    key(GetParam(), zv::KEY_RELEASED);
    EXPECT_FALSE(paused());
}

TEST_P(PauseTest, ShipLost_NoPauseOnTheGameOverScreen) {
    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    update();
    ASSERT_EQ(1, count("GameOver"));
    press();
    EXPECT_FALSE(paused());
    // No Pause object is left once the game is over, not even a hidden one.
    EXPECT_EQ(nullptr, findPause());
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseTest, testing::Values(zv::Keyboard::P, zv::Keyboard::ESCAPE));

} // namespace
} // namespace game_test
