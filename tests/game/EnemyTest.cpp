/*
 * Checks the formation of enemies and what their shots, deaths and turns set off. Enemies place
 * themselves when constructed, so the tests read a position, aim from it with shootAt() and run
 * updates until the hit. Updates alone send no step events, so no enemy fires meanwhile; the tests
 * of firing and turning send a step and no update. Where a random draw decides, the seed is set
 * just before the call that draws.
 */
#include <functional>

#include "GameFixture.h"
#include "game/Bullet.h"
#include "game/Enemy.h"
#include "game/Hero.h"
#include "game/PowerUp.h"

namespace game_test {
namespace {

using zv::Vector;

class EnemyTest : public GameFixture {
  protected:
    // A hero bullet 2.2 cells below the target's middle: its first move
    // does not reach a 2-row ship, its second does.
    static Bullet* shootAt(const zv::Object* p_target, int hit_count = 1) {
        // The bullet ends up (1.5, -0.5) away from the position it is given. Taking that off
        // beforehand puts it at start, in the target's column.
        const Vector start = p_target->getPosition() + Vector(0, 2.2f);
        return new Bullet(start - Vector(1.5f, -0.5f), hit_count, "Bullet", "bullet");
    }

    // Compares ids, because a pointer to an object that an update has deleted may not be read.
    // Inactive objects count as existing.
    static bool exists(int id) {
        for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true))
            if (p_o->getId() == id) return true;
        return false;
    }

    // World updates until the object is gone; false if it never goes.
    bool updateUntilGone(int id, int limit = 20) {
        // Looks before each update, so the world stands still right after the loss and the caller
        // can check that moment. The limit turns a miss into a failure instead of an endless loop.
        for (int i = 0; i < limit && exists(id); i++)
            update();
        return !exists(id);
    }
};

TEST_F(EnemyTest, Wave_FillsRowsLeftToRightInKindOrder) {
    for (int i = 0; i < 18; i++)
        new Enemy(1, 0);
    for (int i = 0; i < 18; i++)
        new Enemy(1, 1);

    std::vector<zv::Object*> enemies = all("Enemy");
    ASSERT_EQ(36u, enemies.size());
    for (int i = 0; i < 36; i++) {
        SCOPED_TRACE(i);
        const auto* p_enemy = static_cast<Enemy*>(enemies[i]);
        // Places run on across kinds: the 18 ships of kind 0 fill rows 0 and 1, so kind 1 begins
        // with row 2. Ship 20 is in row 2, column 2, at (6 + 16, 8 - 6) = (22, 2), and is worth
        // 20.
        const int row = i / 9;
        EXPECT_EQ(Vector(6.0f + 8 * (i % 9), 8.0f - 3 * row), p_enemy->getPosition());
        EXPECT_EQ(row < 2 ? 10 : 20, p_enemy->getPoints());
        EXPECT_EQ(zv::HARD, p_enemy->getSolidness());
    }
}

TEST_F(EnemyTest, NarrowWorld_PutsOneEnemyPerRow) {
    // Has to come before the enemies, which take their places on construction. In the wide world
    // the second ship would stand at (14, 8); here it goes to (6, 5).
    zv::WorldManager::getInstance().setBoundary(zv::Box(Vector(0, 0), 19, 24));
    for (int i = 0; i < 3; i++)
        new Enemy(1, 0);
    std::vector<zv::Object*> enemies = all("Enemy");
    ASSERT_EQ(3u, enemies.size());
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Vector(6, 8.0f - 3 * i), enemies[i]->getPosition());
}

struct KindCase {
    int kind;
    int points;
};

class EnemyKillTest : public EnemyTest, public testing::WithParamInterface<KindCase> {};

TEST_P(EnemyKillTest, HeroBullet_DestroysEnemyForItsPointsAndEndsTheWave) {
    Points* p_score = makeScore();
    auto* p_waves = new WaveProbe;
    // Far from the bullet's column at x 6, so a hit cannot be what removes it.
    new PowerUp(Vector(70, 3));
    auto* p_enemy = new Enemy(1, GetParam().kind);
    const int enemy = p_enemy->getId();
    const int bullet = shootAt(p_enemy)->getId();

    EXPECT_TRUE(updateUntilGone(enemy));
    EXPECT_FALSE(exists(bullet));
    EXPECT_EQ(GetParam().points, p_score->getValue());
    EXPECT_EQ(1, p_waves->waves);
    // The end of the wave takes falling power-ups with it.
    EXPECT_EQ(0, count("PowerUp"));
}

// Kind 7 stands for a number other than 0 and 1; it scores 10, as kind 0 does.
INSTANTIATE_TEST_SUITE_P(Kinds, EnemyKillTest,
                         testing::Values(KindCase{0, 10}, KindCase{1, 20}, KindCase{7, 10}));

TEST_F(EnemyTest, TwoKillsInOneStep_SendOneWaveEvent) {
    Points* p_score = makeScore();
    auto* p_waves = new WaveProbe;
    auto* p_first = new Enemy(1, 0);
    auto* p_second = new Enemy(1, 1);
    shootAt(p_first);
    shootAt(p_second);

    update();
    // Both ships must outlive the first update, so that the second kills them together. The points
    // still add up, 10 + 20, but the wave ends once.
    ASSERT_EQ(2, count("Enemy"));
    update();

    EXPECT_EQ(0, count("Enemy"));
    EXPECT_EQ(30, p_score->getValue());
    EXPECT_EQ(1, p_waves->waves);
}

TEST_F(EnemyTest, WholeWaveDestroyed_NextWaveStartsOnSixthStep) {
    auto* p_hero = new Hero;
    auto* p_waves = new WaveProbe;
    // The hero has brought the first wave with it. Deleting the ships is enough to end that wave;
    // no shot is needed.
    for (zv::Object* p_enemy : all("Enemy"))
        zv::WorldManager::getInstance().markForDelete(p_enemy);
    update();
    EXPECT_EQ(1, p_waves->waves);
    EXPECT_EQ(5, p_hero->getWaveCountdown());

    // Five steps use up the countdown of 5 without a new wave and the sixth creates it. Afterwards
    // -1 says that no countdown is running.
    step(5);
    EXPECT_EQ(1, p_hero->getWaveCount());
    EXPECT_EQ(0, count("Enemy"));
    step();
    EXPECT_EQ(2, p_hero->getWaveCount());
    EXPECT_EQ(36, count("Enemy"));
    EXPECT_EQ(-1, p_hero->getWaveCountdown());
}

TEST_F(EnemyTest, PiercingBullet_DestroysFirstEnemyAndFliesOnToTheSecond) {
    Points* p_score = makeScore();
    auto* p_low = new Enemy(1, 0);
    auto* p_high = new Enemy(1, 1);
    // Puts the second ship 3 rows above the first in the same column, so that one bullet meets
    // both. Its hit count of 2 drops to 1 at the first ship and is used up at the second.
    p_high->setPosition(p_low->getPosition() - Vector(0, 3));
    const int low = p_low->getId();
    const int high = p_high->getId();
    Bullet* p_bullet = shootAt(p_low, 2);
    const int bullet = p_bullet->getId();

    ASSERT_TRUE(updateUntilGone(low));
    ASSERT_TRUE(exists(bullet));
    EXPECT_EQ(1, p_bullet->getHitCount());
    EXPECT_TRUE(exists(high));

    EXPECT_TRUE(updateUntilGone(high));
    EXPECT_FALSE(exists(bullet));
    EXPECT_EQ(30, p_score->getValue());
}

TEST_F(EnemyTest, Kill_DropsPowerUpWhenTheDrawIsAMultipleOfTen) {
    // A second enemy keeps the wave going: its end would take the power-up.
    new Enemy(1, 1);
    for (bool drop : {true, false}) {
        SCOPED_TRACE(drop);
        auto* p_enemy = new Enemy(1, 0);
        Bullet* p_bullet = shootAt(p_enemy);
        // Only the kill draws: no step events reach the enemy.
        seedNextDraw([drop](int value) { return (value % 10 == 0) == drop; });
        update();
        // Read between the two updates, because the second deletes the bullet. The power-up
        // appears half a row below this last place before the hit.
        const Vector hit_at = p_bullet->getPosition();
        update();

        std::vector<zv::Object*> power_ups = all("PowerUp");
        ASSERT_EQ(drop ? 1u : 0u, power_ups.size());
        if (drop) {
            EXPECT_EQ(hit_at + Vector(0, 0.5f), power_ups.front()->getPosition());
            // The second pass expects no power-up at all, so this one must not stay.
            zv::WorldManager::getInstance().markForDelete(power_ups.front());
            update();
        }
    }
}

TEST_F(EnemyTest, HeroBullet_MeetingEnemyBulletBothGo_PowerUpIsPassedThrough) {
    struct Case {
        const char* obstacle;
        std::function<zv::Object*(Vector)> make;
        bool both_survive;
    };
    const Case cases[] = {
        {"enemy bullet",
         [](Vector at) {
             return new Bullet(at - Vector(1.5f, -0.5f), 0, "EnemyBullet", "enemy bullet");
         },
         false},
        {"power-up", [](Vector at) { return new PowerUp(at); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obstacle);
        const int obstacle = c.make(Vector(40, 10))->getId();
        // Ends up at (40, 12.5), 2.5 rows below the obstacle and in its column, so the two have to
        // meet.
        const int bullet = (new Bullet(Vector(38.5f, 13), 1, "Bullet", "bullet"))->getId();
        for (int i = 0; i < 8; i++)
            update();
        EXPECT_EQ(c.both_survive, exists(obstacle));
        EXPECT_EQ(c.both_survive, exists(bullet));
        // Takes the survivors away too, so that the next case starts in an empty world.
        for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true))
            zv::WorldManager::getInstance().markForDelete(p_o);
        update();
    }
}

struct FireCase {
    int wave;
    // The step's draw: a multiple of 100 but not of 200 or 900, or not of 100.
    bool draw_multiple_of_100;
    bool fires;
};

class EnemyFireTest : public EnemyTest, public testing::WithParamInterface<FireCase> {};

// Wave 10 has no chance of its own (fire_chance 0): it fires 1 in 100 like 9 and 11.
TEST_P(EnemyFireTest, FiresWhenTheDrawIsAMultipleOfItsChance) {
    auto* p_enemy = new Enemy(GetParam().wave, 0);
    const bool multiple = GetParam().draw_multiple_of_100;
    // 300 is such a draw: it divides by 100 but leaves 100 over 200 and 300 over 900. Waves 9, 10
    // and 11 must fire on it, waves 1 and 12 must not. A draw such as 150 serves the other
    // setting.
    seedNextDraw([multiple](int value) {
        return multiple ? value % 100 == 0 && value % 200 != 0 && value % 900 != 0
                        : value % 100 != 0;
    });
    sendStep();

    std::vector<zv::Object*> bullets = all("EnemyBullet");
    ASSERT_EQ(GetParam().fires ? 1u : 0u, bullets.size());
    if (!GetParam().fires) return;
    // No update has run since the shot, so the bullet is still where it was fired.
    EXPECT_EQ(p_enemy->getPosition() + Vector(3, 0.5f), bullets.front()->getPosition());
    EXPECT_EQ(Vector(0, 0.39f), bullets.front()->getVelocity());
}

INSTANTIATE_TEST_SUITE_P(Waves, EnemyFireTest,
                         testing::Values(FireCase{1, true, false}, FireCase{9, true, true},
                                         FireCase{9, false, false}, FireCase{10, true, true},
                                         FireCase{10, false, false}, FireCase{11, true, true},
                                         FireCase{12, true, false}));

TEST_F(EnemyTest, EnemiesOfAWave_SinkFasterAndTurnTogether) {
    auto* p_first_wave = new Enemy(1, 0);
    auto* p_ninth_wave = new Enemy(9, 0);
    // Eight waves later the ships sink 0.012 faster, 0.0015 a wave on average.
    EXPECT_FLOAT_EQ(0.0055f, p_first_wave->getVelocity().getY());
    EXPECT_FLOAT_EQ(0.0175f, p_ninth_wave->getVelocity().getY());

    // The turn follows the step count, not the wave: both ships get the same x velocity, and the
    // sinking goes on unchanged.
    step_count = 180;
    sendStep();
    EXPECT_FLOAT_EQ(-0.05f, p_first_wave->getVelocity().getX());
    EXPECT_FLOAT_EQ(-0.05f, p_ninth_wave->getVelocity().getX());
    EXPECT_FLOAT_EQ(0.0055f, p_first_wave->getVelocity().getY());
}

} // namespace
} // namespace game_test
