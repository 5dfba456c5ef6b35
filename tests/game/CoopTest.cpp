// Starfall for two: a hosting and a joined game, each in its own process,
// on loopback. Their input is scripted through the InputManager.

#include <algorithm>
#include <vector>

#include "engine/animation/ViewObject.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/world/WorldManager.h"
#include "game/GameStart.h"
#include "game/Pause.h"
#include "game/loadResources.h"
#include "replication/ReplicationFixture.h"
#include "support/ScriptedInput.h"

using namespace zv;
using zv::test::net::ReplicationFixture;
using zv::test::net::Stepper;

namespace {

std::vector<Object*> all(const std::string& type) {
    std::vector<Object*> found;
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true))
        if (p_o->getType() == type) found.push_back(p_o);
    return found;
}

Object* partnerShip() {
    for (Object* p_o : all("Hero"))
        if (p_o->getAnimation().getName() == "partner hero") return p_o;
    return nullptr;
}

bool startScreenShows() {
    const std::vector<Object*> screens = all("GameStart");
    return screens.size() == 1 && screens.front()->isActive();
}

std::string partnerLine() {
    const std::vector<Object*> lines = all("PartnerLine");
    return lines.size() == 1 ? static_cast<ViewObject*>(lines.front())->getViewString() : "";
}

class CoopTest : public ReplicationFixture {
  protected:
    GameStart* hostGame() const {
        loadResources();
        CoopOptions coop;
        coop.mode = CoopOptions::HOST;
        coop.port = port;
        return new GameStart(coop);
    }

    GameStart* joinGame() const {
        loadResources();
        CoopOptions coop;
        coop.mode = CoopOptions::JOIN;
        coop.host = "127.0.0.1";
        coop.port = port;
        return new GameStart(coop);
    }

    // Presses P on the host once the partner has joined.
    static bool startWhenJoined() {
        if (partnerLine().find("has joined") == std::string::npos || !startScreenShows())
            return false;
        zv::test::sendKey(Keyboard::P, KEY_PRESSED);
        return true;
    }
};

// The partner's keys reach the host through the replication: D, then the
// left arrow with Space held, move and fire the partner's own ship.
TEST_F(CoopTest, HostsP_StartsBothShips_ThePartnersKeysMoveItsOwn_ItsLeavingEndsOnlyIt) {
    fork(
        [this] {
            joinGame();
            float first_x = -1;
            bool moved = false;
            bool back_and_fired = false;
            new Stepper([&](int) {
                Object* p_partner = partnerShip();
                if (!p_partner || startScreenShows() || all("Hero").size() != 2) return false;
                const float x = p_partner->getPosition().getX();
                if (first_x < 0) first_x = x;
                if (!moved) {
                    zv::test::sendKey(Keyboard::D, KEY_HELD);
                    moved = x >= first_x + 2;
                    return false;
                }
                zv::test::sendKey(Keyboard::LEFT_ARROW, KEY_HELD);
                zv::test::sendKey(Keyboard::SPACE, KEY_HELD);
                // The host's own ship has no player here: a shot is the partner's.
                back_and_fired = x <= first_x && !all("Bullet").empty();
                return back_and_fired;
            });
            GameManager::getInstance().run();
            return back_and_fired ? 0 : 1;
        },
        true);
    startEngine(log.path(), config);
    hostGame();
    go();
    bool started = false;
    int heroes_in_game = 0;
    int left_at = -1;
    const std::string waiting = partnerLine();
    new Stepper([&](int step) {
        if (!started) started = startWhenJoined();
        // The host's ship stays out of harm while the partner plays and
        // leaves: its loss would end the game for a reason of its own.
        for (Object* p_bullet : all("EnemyBullet"))
            WorldManager::getInstance().markForDelete(p_bullet);
        heroes_in_game = std::max(heroes_in_game, static_cast<int>(all("Hero").size()));
        if (started && left_at < 0 && childEnded()) left_at = step;
        return left_at >= 0 && step == left_at + 30;
    });
    GameManager::getInstance().run();

    EXPECT_EQ(0u, waiting.rfind("Waiting for a partner on port " + port, 0)) << waiting;
    ASSERT_TRUE(started);
    EXPECT_EQ(0, child_code) << "the partner's ship did not move and fire on its player's screen";
    EXPECT_EQ(2, heroes_in_game);
    // The partner's ship left with its player; the game goes on.
    EXPECT_EQ(1u, all("Hero").size());
    EXPECT_EQ(nullptr, partnerShip());
    EXPECT_TRUE(all("GameOver").empty());
    EXPECT_FALSE(all("Enemy").empty());
    EXPECT_EQ("Your partner left. " + waiting, partnerLine());
}

TEST_F(CoopTest, HostLeavesMidGame_TheJoinedSideIsBackOnItsStartScreen_WhereQQuits) {
    fork([this] {
        hostGame();
        bool started = false;
        new Stepper([&](int) {
            if (!started) started = startWhenJoined();
            return false;
        });
        GameManager::getInstance().run();
        return 0;
    });
    startEngine(log.path(), config);
    joinGame();
    bool killed = false;
    bool quit = false;
    new Stepper([&](int) {
        // The host may not listen yet when the first join is tried.
        auto* p_client = static_cast<ReplicationClient*>(all("ReplicationClient").front());
        if (p_client->getState() == ReplicationClient::FAILED) p_client->join("127.0.0.1", port);
        if (!killed && !startScreenShows() && all("Hero").size() == 2) {
            killChild();
            killed = true;
        }
        if (killed && !quit && startScreenShows() && all("Hero").empty()) {
            EXPECT_EQ("The host has left the game. Q quits", partnerLine());
            zv::test::sendKey(Keyboard::Q, KEY_PRESSED);
            quit = true;
        }
        return false;
    });
    GameManager::getInstance().run();

    EXPECT_TRUE(killed);
    EXPECT_TRUE(quit) << "the start screen did not come back";
}

TEST_F(CoopTest, HostsPause_HoldsTheJoinedSideToo_WhichSaysSo) {
    // The host: pauses 30 steps into the game for 60 steps, while the
    // partner holds D; its ship must not move meanwhile.
    fork([this] {
        hostGame();
        int started_at = -1;
        Vector held_at;
        bool held_still = true;
        auto* p_stepper = new Stepper([&](int step) {
            if (started_at < 0) {
                if (startWhenJoined()) started_at = step;
                return false;
            }
            for (Object* p_bullet : all("EnemyBullet"))
                WorldManager::getInstance().markForDelete(p_bullet);
            const Object* p_partner = partnerShip();
            if (!p_partner) return true;
            const int in_game = step - started_at;
            if (in_game == 30 || in_game == 90) zv::test::sendKey(Keyboard::P, KEY_PRESSED);
            if (in_game == 31) held_at = p_partner->getPosition();
            if (in_game > 31 && in_game < 90) held_still &= p_partner->getPosition() == held_at;
            return in_game == 150;
        });
        p_stepper->setPausable(false);
        GameManager::getInstance().run();
        return held_still && partnerShip() ? 0 : 1;
    });
    startEngine(log.path(), config);
    joinGame();
    bool saw_pause = false;
    bool saw_resume = false;
    auto* p_stepper = new Stepper([&](int) {
        auto* p_client = static_cast<ReplicationClient*>(all("ReplicationClient").front());
        if (p_client->getState() == ReplicationClient::FAILED) p_client->join("127.0.0.1", port);
        zv::test::sendKey(Keyboard::D, KEY_HELD);
        const Pause* p_pause = findPause();
        if (GameManager::getInstance().isPaused() && p_pause && p_pause->isVisible() &&
            p_pause->getViewString() == "Paused by the host")
            saw_pause = true;
        if (saw_pause && !GameManager::getInstance().isPaused()) saw_resume = true;
        return childEnded();
    });
    p_stepper->setPausable(false);
    GameManager::getInstance().run();

    EXPECT_TRUE(saw_pause) << "the joined side did not pause with the host";
    EXPECT_TRUE(saw_resume) << "the joined side did not go on with the host";
    EXPECT_EQ(0, child_code) << "the partner's ship moved while the host paused";
}

} // namespace
