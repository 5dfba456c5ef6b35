/*
 * Checks the boss alone in a headless world: its first state, its fan of shots, its turns and its
 * end. The tests split the loop in two: stepAt() sends chosen step counts, which make the boss
 * fire and turn but move nothing, while update() moves and collides without a step. So positions
 * can be compared right after a shot, and a fight over several moves runs with no new shots or
 * turns.
 */
#include <cmath>
#include <vector>

#include "GameFixture.h"
#include "game/Boss.h"
#include "game/Bullet.h"

namespace game_test {
namespace {

using zv::Vector;

void expectNear(Vector expected, Vector actual) {
    EXPECT_NEAR(expected.getX(), actual.getX(), 1e-5);
    EXPECT_NEAR(expected.getY(), actual.getY(), 1e-5);
}

class BossTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        p_boss = new Boss;
    }

    // Sends the step event with this step count; returns the bullet it fired, if any.
    zv::Object* stepAt(int step) {
        // Firing shows as growth of this list. Taking the back as the new bullet relies on the
        // world listing objects in order of creation.
        const std::vector<zv::Object*> before = all("EnemyBullet");
        step_count = step;
        sendStep();
        const std::vector<zv::Object*> after = all("EnemyBullet");
        return after.size() > before.size() ? after.back() : nullptr;
    }

    Boss* p_boss = nullptr;
};

TEST_F(BossTest, NewBoss_StartsNearTheTopMiddleMovingLeft) {
    EXPECT_EQ(Vector(40, 6), p_boss->getPosition());
    EXPECT_EQ(zv::HARD, p_boss->getSolidness());
    EXPECT_EQ(6, p_boss->getHitPoints());
    EXPECT_FLOAT_EQ(-0.2f, p_boss->getVelocity().getX());
    EXPECT_FLOAT_EQ(0.02f, p_boss->getVelocity().getY());
}

TEST_F(BossTest, Fan_SweepsFromRightThroughDownToLeftAndMirrorsBack) {
    // Shot n (from 0) at step 15 n, at 30 n degrees.
    struct Shot {
        int n;
        Vector velocity;
    };
    // Shot 7 is at 210 degrees, where the sine is -0.5: unmirrored it would fly up at -0.25, so
    // the expected y is +0.25.
    const Shot shots[] = {
        {0, {0.5f, 0}}, {3, {0, 0.5f}}, {6, {-0.5f, 0}}, {7, {-0.5f * std::sqrt(3.0f) / 2, 0.25f}}};
    std::vector<zv::Object*> fired;
    for (int n = 0; n < 8; n++) {
        // A step in between must neither fire nor advance the angle: the 8 shots alone make 8 * 30
        // = 240.
        ASSERT_EQ(nullptr, stepAt(15 * n + 7));
        fired.push_back(stepAt(15 * n));
        ASSERT_NE(nullptr, fired.back());
    }
    EXPECT_EQ(240, p_boss->getFireAngle());
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.n);
        const zv::Object* p_bullet = fired[shot.n];
        expectNear(shot.velocity, p_bullet->getVelocity());
        expectNear(p_boss->getPosition() + shot.velocity, p_bullet->getPosition());
        EXPECT_EQ(zv::SOFT, p_bullet->getSolidness());
        EXPECT_EQ(1, static_cast<const Bullet*>(p_bullet)->getHitCount());
    }
}

TEST_F(BossTest, Motion_ReversesOnePartEveryNinetySteps) {
    struct Turn {
        int step;
        Vector velocity;
    };
    // The turns build on one another: multiples of 180 flip y, odd multiples of 90 flip x. Step 0
    // already flips the initial 0.02; 300 falls between turns and changes nothing.
    const Turn turns[] = {{0, {-0.2f, -0.02f}},
                          {90, {0.2f, -0.02f}},
                          {180, {0.2f, 0.02f}},
                          {270, {-0.2f, 0.02f}},
                          {300, {-0.2f, 0.02f}}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.step);
        stepAt(turn.step);
        expectNear(turn.velocity, p_boss->getVelocity());
    }
}

TEST_F(BossTest, SixHeroBullets_DestroyIt_ScoreAndEndTheWave) {
    Points* p_score = makeScore();
    auto* p_waves = new WaveProbe;
    const int boss_bullet = stepAt(0)->getId();
    // Has the type of the boss's own shot, but hit count 0 where the fan's bullets carry 1. The
    // boss's end must take its own shot and leave this one.
    const int enemy_bullet =
        (new Bullet(Vector(8.5f, 1.5f), 0, "EnemyBullet", "enemy bullet"))->getId();
    auto exists = [](int id) {
        for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true))
            if (p_o->getId() == id) return true;
        return false;
    };

    for (int hit = 1; hit <= 6; hit++) {
        SCOPED_TRACE(hit);
        ASSERT_EQ(1, count("Boss"));
        // 1 cell below the boss's 5-row box, which rises: the third move reaches it.
        const Vector start = p_boss->getPosition() + Vector(0, 4);
        const int bullet =
            (new Bullet(start - Vector(1.5f, -0.5f), 1, "Bullet", "bullet"))->getId();
        for (int i = 0; i < 3; i++)
            update();
        EXPECT_FALSE(exists(bullet));
        // The sixth hit deletes the boss, so p_boss may be read after hits 1 to 5 but not after
        // the last.
        if (hit < 6) {
            EXPECT_EQ(6 - hit, p_boss->getHitPoints());
        }
    }

    EXPECT_EQ(0, count("Boss"));
    EXPECT_EQ(500, p_score->getValue());
    EXPECT_EQ(1, p_waves->waves);
    EXPECT_FALSE(exists(boss_bullet));
    EXPECT_TRUE(exists(enemy_bullet));
    EXPECT_GT(count("Particle"), 0);
}

} // namespace
} // namespace game_test
