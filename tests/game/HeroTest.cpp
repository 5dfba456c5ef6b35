/*
 * Drives a hero through simulated steps, keys and clicks and checks its shots, power-ups, movement
 * and wave changes by the step on which they happen. The fixture puts one hero among frozen
 * enemies; fixtures derived from it add a table of cases that a single test body runs through.
 * Input is sent first and update() then lets the world act on it. Steps add up within a test, so
 * an inserted step shifts the expectations after it.
 */
#include <vector>

#include "GameFixture.h"
#include "game/Bullet.h"
#include "game/Hero.h"
#include "game/PowerUp.h"

namespace game_test {
namespace {

using zv::Vector;

class HeroTest : public GameFixture {
  protected:
    // A hero alone with a frozen first wave, at (40, 22).
    void SetUp() override {
        GameFixture::SetUp();
        p_hero = new Hero;
        freezeEnemies();
    }

    // Drops a power-up onto the hero and makes the hero draw this kind.
    void collect(PowerUpKind kind) {
        new PowerUp(p_hero->getPosition() - Vector(0, 2));
        // Seeding must come before update(), because the kind is drawn during it. A draw fits when
        // its remainder by 3 equals the kind: for a kind of value 1, draws 1, 4 and 7 all do.
        seedNextDraw([kind](int value) { return value % 3 == kind; });
        update();
    }

    // Where this iteration's shots start, relative to the hero.
    std::vector<Vector> shotOffsets() const {
        std::vector<Vector> offsets;
        // Subtracting the hero's place keeps the expected offsets free of where it stands. Call
        // this before the next update(), which may move the bullets.
        for (zv::Object* p_bullet : all("Bullet"))
            offsets.push_back(p_bullet->getPosition() - p_hero->getPosition());
        return offsets;
    }

    Hero* p_hero = nullptr;
};

TEST_F(HeroTest, NewHero_StandsAtTheBottomMiddleInTheFirstWave) {
    EXPECT_EQ(Vector(40, 22), p_hero->getPosition());
    EXPECT_EQ(1, p_hero->getWaveCount());
    EXPECT_EQ(36, count("Enemy"));
    EXPECT_EQ(NO_POWERUP, p_hero->getPowerUpKind());
    EXPECT_FALSE(p_hero->getPowerUpLabel()->isActive());
}

struct PowerUpCase {
    PowerUpKind kind;
    const char* label;
    std::vector<Vector> shots;
    int hit_count;
};

class HeroPowerUpTest : public HeroTest, public testing::WithParamInterface<PowerUpCase> {};

TEST_P(HeroPowerUpTest, CollectedPowerUp_ShowsItsNameAndShapesTheShots) {
    collect(GetParam().kind);

    EXPECT_EQ(0, count("PowerUp"));
    EXPECT_EQ(GetParam().kind, p_hero->getPowerUpKind());
    EXPECT_EQ(150, p_hero->getPowerUpCountdown());
    const zv::ViewObject* p_label = p_hero->getPowerUpLabel();
    EXPECT_TRUE(p_label->isActive());
    EXPECT_EQ(zv::YELLOW, p_label->getColor());
    EXPECT_EQ(GetParam().label, p_label->getViewString());

    // A new wave allows its first shot only after 20 steps, so an earlier click would leave no
    // bullets to compare.
    step(20);
    click();
    EXPECT_EQ(GetParam().shots, shotOffsets());
    for (zv::Object* p_bullet : all("Bullet"))
        EXPECT_EQ(GetParam().hit_count, static_cast<Bullet*>(p_bullet)->getHitCount());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HeroPowerUpTest,
    testing::Values(
        PowerUpCase{WIDE_SHOTS, "Wide Shots!!", {{0, -2.5f}, {2.5f, -2.5f}, {-2.5f, -2.5f}}, 1},
        PowerUpCase{RAPID_SHOTS, "Rapid Shots!!", {{0, -2.5f}}, 1},
        PowerUpCase{PIERCING_SHOTS, "Piercing Shots!!", {{0, -2.5f}}, 2}));

struct FireRateCase {
    bool rapid;
    // A plain hero needs 20 steps between shots and a rapid one 10, so the cases sit on both sides
    // of each limit: 19 and 20, 9 and 10.
    int steps_after_shot;
    bool fires;
};

class HeroFireRateTest : public HeroTest, public testing::WithParamInterface<FireRateCase> {};

TEST_P(HeroFireRateTest, Click_FiresOnlyWhenTheCountdownAllows) {
    if (GetParam().rapid) collect(RAPID_SHOTS);
    step(20);
    click();
    ASSERT_EQ(1, count("Bullet"));
    step(GetParam().steps_after_shot);
    click();
    EXPECT_EQ(GetParam().fires ? 2 : 1, count("Bullet"));
}

INSTANTIATE_TEST_SUITE_P(Rates, HeroFireRateTest,
                         testing::Values(FireRateCase{false, 10, false},
                                         FireRateCase{false, 19, false},
                                         FireRateCase{false, 20, true},
                                         FireRateCase{true, 9, false},
                                         FireRateCase{true, 10, true}));

TEST_F(HeroTest, PowerUp_LastsOneHundredFiftyStepsWithTheLabelBlinking) {
    collect(WIDE_SHOTS);
    const zv::ViewObject* p_label = p_hero->getPowerUpLabel();
    // The countdown goes from 150 to 141 and the label is still yellow; at 140 it is cyan and at
    // 130 magenta.
    step(9);
    EXPECT_EQ(zv::YELLOW, p_label->getColor());
    step();
    EXPECT_EQ(zv::CYAN, p_label->getColor());
    step(10);
    EXPECT_EQ(zv::MAGENTA, p_label->getColor());

    // 9 + 1 + 10 + 130 steps use up all 150. The power-up still holds at a countdown of 0 and ends
    // on the step after it.
    step(130);
    EXPECT_EQ(WIDE_SHOTS, p_hero->getPowerUpKind());
    EXPECT_EQ(0, p_hero->getPowerUpCountdown());
    EXPECT_TRUE(p_label->isActive());
    step();
    EXPECT_EQ(NO_POWERUP, p_hero->getPowerUpKind());
    EXPECT_FALSE(p_label->isActive());
}

TEST_F(HeroTest, HeldD_MovesOneCellEveryThreeStepsUpToTheEdge) {
    auto iterate = [&](zv::KeyboardAction action) {
        sendStep();
        key(zv::Keyboard::D, action);
        update();
    };
    // Six presses and releases in turn take as long as two moves, yet x stays 40: tapping the key
    // does not move the hero.
    for (int i = 0; i < 6; i++)
        iterate(i % 2 ? zv::KEY_RELEASED : zv::KEY_PRESSED);
    EXPECT_EQ(40, p_hero->getPosition().getX());

    for (int i = 0; i < 3; i++)
        iterate(zv::KEY_HELD);
    EXPECT_EQ(41, p_hero->getPosition().getX());
    // 120 held steps are 40 moves, which would reach 41 + 40 = 81; the hero stops at 76 instead.
    for (int i = 0; i < 3 * 40; i++)
        iterate(zv::KEY_HELD);
    EXPECT_EQ(76, p_hero->getPosition().getX());
}

struct MoveKeyCase {
    zv::Keyboard::Key key;
    float dx;
};

class HeroMoveKeyTest : public HeroTest, public testing::WithParamInterface<MoveKeyCase> {};

TEST_P(HeroMoveKeyTest, HeldKey_MovesOneCellEveryThreeSteps) {
    for (int i = 0; i < 6; i++) {
        sendStep();
        key(GetParam().key, zv::KEY_HELD);
        update();
    }
    EXPECT_EQ(40 + 2 * GetParam().dx, p_hero->getPosition().getX());
}

INSTANTIATE_TEST_SUITE_P(Keys, HeroMoveKeyTest,
                         testing::Values(MoveKeyCase{zv::Keyboard::A, -1},
                                         MoveKeyCase{zv::Keyboard::LEFT_ARROW, -1},
                                         MoveKeyCase{zv::Keyboard::D, +1},
                                         MoveKeyCase{zv::Keyboard::RIGHT_ARROW, +1}));

// One iteration of the loop with the trigger held down: Space or the left
// mouse button, each as its device reports it.
enum class Trigger { SPACE, LEFT_BUTTON };

class HeroTriggerTest : public HeroTest, public testing::WithParamInterface<Trigger> {
  protected:
    // On the first pass the press or click that begins a hold goes out as well, just before the
    // held report that each pass sends.
    void iterateHeld(bool first) {
        sendStep();
        if (GetParam() == Trigger::SPACE) {
            if (first) key(zv::Keyboard::SPACE, zv::KEY_PRESSED);
            key(zv::Keyboard::SPACE, zv::KEY_HELD);
        } else {
            if (first) click();
            zv::EventMouse pressed;
            pressed.setMouseAction(zv::PRESSED);
            pressed.setMouseButton(zv::Mouse::LEFT);
            zv::InputManager::getInstance().onEvent(&pressed);
        }
        update();
    }
};

TEST_P(HeroTriggerTest, HeldTrigger_FiresAtTheFireRate) {
    // The wave's first shot is allowed 20 steps in, then one every 20.
    for (int i = 0; i <= 40; i++)
        iterateHeld(i == 0);
    // 41 steps leave room for shots at about steps 20 and 40; a third would have to wait until
    // about 60.
    EXPECT_EQ(2, count("Bullet"));
    if (GetParam() == Trigger::SPACE) {
        // The wait lets the countdown run out, so a release that could fire would add a third
        // bullet here.
        step(20);
        key(zv::Keyboard::SPACE, zv::KEY_RELEASED);
        EXPECT_EQ(2, count("Bullet")) << "a release fired";
    }
}

INSTANTIATE_TEST_SUITE_P(Triggers, HeroTriggerTest,
                         testing::Values(Trigger::SPACE, Trigger::LEFT_BUTTON));

// In a game for two: the partner's ship is driven by the input its
// player's program sends, straight to it.
TEST_F(HeroTest, TheTwoShipsPassThroughEachOther) {
    auto* p_partner = new Hero(HeroRole::PARTNER);
    const float partner_x = p_partner->getPosition().getX();
    ASSERT_EQ(50, partner_x);
    // Twelve moves take the leader from 40 to 52, beyond the partner standing at 50.
    for (int i = 0; i < 3 * 12; i++) {
        sendStep();
        key(zv::Keyboard::D, zv::KEY_HELD);
        update();
    }
    EXPECT_EQ(52, p_hero->getPosition().getX()) << "the leader's ship was blocked";

    zv::EventKeyboard right;
    right.setKey(zv::Keyboard::RIGHT_ARROW);
    right.setKeyboardAction(zv::KEY_HELD);
    for (int i = 0; i < 3 * 14; i++) {
        sendStep();
        // Handing the event straight to the partner leaves the leader out. 42 steps are 14 moves,
        // from 50 to 64, past the leader at 52.
        p_partner->eventHandler(&right);
        update();
    }
    EXPECT_EQ(partner_x + 14, p_partner->getPosition().getX()) << "the partner's ship was blocked";
    EXPECT_EQ(2, count("Hero"));
}

TEST_F(HeroTest, WaveEvent_StartsTheNextWaveAfterFiveStepsOrFortyFiveAfterABoss) {
    for (int wave = 1; wave <= 4; wave++) {
        SCOPED_TRACE(wave);
        const EventWave wave_over;
        zv::WorldManager::getInstance().onEvent(&wave_over);
        // The fourth wave brings the boss, so the long pause follows the event that ends it; the
        // waves before it get 5 steps.
        const int pause = wave == 4 ? 45 : 5;
        EXPECT_EQ(pause, p_hero->getWaveCountdown());
        // The countdown runs out with the old wave still current, and one more step starts the
        // next.
        step(pause);
        EXPECT_EQ(wave, p_hero->getWaveCount());
        step();
        EXPECT_EQ(wave + 1, p_hero->getWaveCount());
        EXPECT_EQ(wave + 1 >= 4 ? 1 : 0, count("Boss"));
        // Nothing may shoot the hero meanwhile.
        freezeEnemies();
        for (zv::Object* p_boss : all("Boss"))
            p_boss->setActive(false);
    }
    // A new wave leaves the boss alone: only its sixth hit removes it.
    EXPECT_EQ(36, count("Enemy"));
}

} // namespace
} // namespace game_test
