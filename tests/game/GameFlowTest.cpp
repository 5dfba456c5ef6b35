/*
 * Plays the way from start screen to game to game-over screen and back, in one process without a
 * window. P starts a game and switches the start screen off; losing the hero brings the game-over
 * screen, and its end wakes the start screen again. Keys act at once, but deletions wait for the
 * world's update, so a test calls update() or step() before it counts what is left. Pressed and
 * held keys are sent apart, because a Q held over from one screen must not act on the next.
 */
#include "GameFixture.h"
#include "game/Boss.h"
#include "game/Bullet.h"
#include "game/Enemy.h"
#include "game/GameOver.h"
#include "game/GameStart.h"
#include "game/Hero.h"

namespace game_test {
namespace {

using zv::Vector;

class GameFlowTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Created after the base set-up, which has started the engine and loaded the resources by
        // then.
        p_start = new GameStart;
    }

    GameStart* p_start = nullptr;
};

TEST_F(GameFlowTest, P_StartsOneGameWithScoreAndFirstWave) {
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    // A key still held after the press must not start a second game, which would double the hero
    // and the 36 enemies.
    key(zv::Keyboard::P, zv::KEY_HELD);

    EXPECT_FALSE(p_start->isActive());
    EXPECT_EQ(1, count("Hero"));
    EXPECT_EQ(36, count("Enemy"));
    const Points* p_score = nullptr;
    for (zv::Object* p_o : all("ViewObject"))
        if (auto* p_points = dynamic_cast<Points*>(p_o)) p_score = p_points;
    ASSERT_NE(nullptr, p_score);
    EXPECT_EQ("Points", p_score->getViewString());
    EXPECT_EQ(0, p_score->getValue());
    EXPECT_EQ(zv::YELLOW, p_score->getColor());
    EXPECT_EQ(zv::TOP_LEFT, p_score->getLocation());
}

TEST_F(GameFlowTest, Q_OnTheStartScreenEndsTheProgram) {
    // Another key first, to show that it is Q and not just a key that ends the program.
    key(zv::Keyboard::A, zv::KEY_PRESSED);
    EXPECT_FALSE(zv::GameManager::getInstance().getGameOver());
    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    EXPECT_TRUE(zv::GameManager::getInstance().getGameOver());
    EXPECT_EQ(0, count("Hero"));
}

TEST_F(GameFlowTest, HeroDestroyed_GameOverScreenPlaysOnceThenStartScreenReturns) {
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    update();
    EXPECT_EQ(0, count("Hero"));
    EXPECT_FALSE(zv::GameManager::getInstance().getGameOver());
    auto* p_game_over = the<GameOver>("GameOver");
    ASSERT_NE(nullptr, p_game_over);
    const int time_to_live = p_game_over->getTimeToLive();
    EXPECT_GE(time_to_live, 90);
    EXPECT_LE(time_to_live, 150);

    // The start screen stays deaf while the game-over screen plays.
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    EXPECT_EQ(0, count("Hero"));
    // Stops one step short of the end: with a time to live of 90, the screen is still there after
    // 89 steps and goes with the 90th.
    step(time_to_live - 1);
    EXPECT_EQ(1, count("GameOver"));
    EXPECT_FALSE(p_start->isActive());
    step();

    EXPECT_EQ(0, count("GameOver"));
    EXPECT_TRUE(p_start->isActive());
    for (const char* type : {"ViewObject", "Enemy", "Bullet", "EnemyBullet", "PowerUp", "Boss"})
        EXPECT_EQ(0, count(type)) << type;
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    EXPECT_EQ(1, count("Hero"));
}

// Q gives up a game; held on (as a player does until the screen changes,
// which takes one step when the game-over picture is missing), it must not
// also quit the program once the start screen is back.
TEST_F(GameFlowTest, Q_HeldFromTheGameDoesNotQuitTheStartScreen_ANewPressDoes) {
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    key(zv::Keyboard::Q, zv::KEY_HELD);
    update();
    // Q is sent as held at each step until the screen has gone, so the start screen comes back
    // with the key still down.
    while (count("GameOver") > 0) {
        sendStep();
        key(zv::Keyboard::Q, zv::KEY_HELD);
        update();
    }
    ASSERT_TRUE(p_start->isActive());
    key(zv::Keyboard::Q, zv::KEY_HELD);
    key(zv::Keyboard::Q, zv::KEY_RELEASED);
    EXPECT_FALSE(zv::GameManager::getInstance().getGameOver());

    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    EXPECT_TRUE(zv::GameManager::getInstance().getGameOver());
}

// Q gives up the game at once; a new press cuts the game-over screen short
// too, as a player who wants the next game does, and only a third quits.
TEST_F(GameFlowTest, Q_PressedOnTheGameOverScreenEndsItForTheStartScreen) {
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    update();
    ASSERT_EQ(1, count("GameOver"));
    step(3);
    // Holding does not cut the screen short; it takes the new press below.
    key(zv::Keyboard::Q, zv::KEY_HELD);
    update();
    EXPECT_EQ(1, count("GameOver"));

    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    update();
    EXPECT_EQ(0, count("GameOver"));
    EXPECT_TRUE(p_start->isActive());
    EXPECT_EQ(0, count("Enemy"));
    EXPECT_FALSE(zv::GameManager::getInstance().getGameOver());
    key(zv::Keyboard::Q, zv::KEY_HELD);
    EXPECT_FALSE(zv::GameManager::getInstance().getGameOver());
    key(zv::Keyboard::Q, zv::KEY_PRESSED);
    EXPECT_TRUE(zv::GameManager::getInstance().getGameOver());
}

TEST_F(GameFlowTest, EnemyBullet_DestroysTheHero) {
    key(zv::Keyboard::P, zv::KEY_PRESSED);
    // Leaves the bullet placed here as the one thing that can hit the hero.
    freezeEnemies();
    const Vector hero = the<Hero>("Hero")->getPosition();
    // Starts 3 above the hero, as y grows downwards, and the five updates bring it down onto the
    // ship.
    new Bullet(hero - Vector(1.5f, 3), 0, "EnemyBullet", "enemy bullet");
    for (int i = 0; i < 5; i++)
        update();
    EXPECT_EQ(0, count("Hero"));
    EXPECT_EQ(0, count("EnemyBullet"));
    EXPECT_EQ(1, count("GameOver"));
}

TEST_F(GameFlowTest, EnemyLeavingAtTheBottomEndsTheProgram_OtherEdgesDoNot) {
    struct Case {
        const char* edge;
        Vector start;
        Vector velocity;
        bool ends;
    };
    // Velocity is added once an update: 24.9 goes to 25.4 with the first, past the bottom, while
    // the other two reach 0 after three updates and after one. Eight updates are enough for all
    // three.
    const Case cases[] = {{"bottom", {40, 24.9f}, {0, 0.5f}, true},
                          {"left", {3, 10}, {-1, 0}, false},
                          {"top", {40, 1}, {0, -1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Points* p_score = makeScore();
        auto* p_waves = new WaveProbe;
        auto* p_enemy = new Enemy(1, 0);
        p_enemy->setPosition(c.start);
        p_enemy->setVelocity(c.velocity);
        for (int i = 0; i < 8; i++)
            update();

        EXPECT_EQ(c.ends, zv::GameManager::getInstance().getGameOver());
        EXPECT_EQ(c.ends ? 0 : 1, count("Enemy"));
        // An enemy that leaves is not a kill: it brings no points and calls no new wave.
        EXPECT_EQ(0, p_score->getValue());
        EXPECT_EQ(0, p_waves->waves);
        // Clears the case's objects but keeps the start screen, which later cases share. The flag
        // is reset too, or the end caused by the first case would show in the next ones.
        for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true))
            if (p_o != p_start) zv::WorldManager::getInstance().markForDelete(p_o);
        update();
        zv::GameManager::getInstance().setGameOver(false);
    }
}

// The screens a shutdown can come from, each with other objects left for the world to destroy.
enum class Ending { START_SCREEN, GAME, GAME_OVER_SCREEN };

class GameEndingTest : public GameFlowTest, public testing::WithParamInterface<Ending> {};

// Objects that destructors create while the world shuts down would be
// refused by it, and leak.
TEST_P(GameEndingTest, ShutDown_CreatesNothingOutsideTheWorld) {
    if (GetParam() != Ending::START_SCREEN) key(zv::Keyboard::P, zv::KEY_PRESSED);
    if (GetParam() == Ending::GAME) new Boss;
    if (GetParam() == Ending::GAME_OVER_SCREEN) {
        key(zv::Keyboard::Q, zv::KEY_PRESSED);
        update();
        ASSERT_EQ(1, count("GameOver"));
    }
    // Raised so that the warning searched for below would be written to the log; TearDown sets the
    // level back to 0.
    zv::LogManager::getInstance().setLogLevel(2);
    // Shut down here so that the log can be read afterwards. TearDown sees that the engine is no
    // longer started and does not stop it twice.
    zv::GameManager::getInstance().shutDown();
    EXPECT_EQ(std::string::npos,
              log_file.read().find("WorldManager::insertObject(): Warning! Not adding Object"));
}

INSTANTIATE_TEST_SUITE_P(Endings, GameEndingTest,
                         testing::Values(Ending::START_SCREEN, Ending::GAME,
                                         Ending::GAME_OVER_SCREEN));

} // namespace
} // namespace game_test
