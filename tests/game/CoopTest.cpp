// Starfall for more: a hosting game and joined or watching ones, each in
// its own process, on loopback. Their input is scripted through the
// InputManager.

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "engine/animation/ViewObject.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/ReplicationHost.h"
#include "engine/world/WorldManager.h"
#include "game/GameStart.h"
#include "game/Hero.h"
#include "game/Pause.h"
#include "game/loadResources.h"
#include "replication/ReplicationFixture.h"
#include "support/ScriptedInput.h"

using namespace zv;
using zv::test::net::ReplicationFixture;
using zv::test::net::Stepper;

namespace {

// Inactive objects are included, so a start screen that is switched off or hidden is still found
// and callers test its state themselves. A pointer is good only until the world deletes its
// object, which is why the steppers look ships up again at each step.
std::vector<Object*> all(const std::string& type) {
    std::vector<Object*> found;
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true))
        if (p_o->getType() == type) found.push_back(p_o);
    return found;
}

// A partner's ship is told from the host's by its sprite: rfind at position 0 is a prefix test, so
// "partner hero 2" matches and the host's "hero" does not. With several partners the first in the
// world's order is returned, with none null.
Object* partnerShip() {
    for (Object* p_o : all("Hero"))
        if (p_o->getAnimation().getName().rfind("partner hero ", 0) == 0) return p_o;
    return nullptr;
}

bool startScreenShows() {
    const std::vector<Object*> screens = all("GameStart");
    // A watcher's screen stays active while hidden: its Q quits.
    return screens.size() == 1 && screens.front()->isActive() && screens.front()->isVisible();
}

// Empty unless there is exactly one such line, so a search for "has joined" simply fails until it
// exists.
std::string partnerLine() {
    const std::vector<Object*> lines = all("PartnerLine");
    return lines.size() == 1 ? static_cast<ViewObject*>(lines.front())->getViewString() : "";
}

// The managers are singletons, so two sides cannot live in one process. A test forks one side and
// plays the other itself, and both read the same port from the fixture.
class CoopTest : public ReplicationFixture {
  protected:
    GameStart* hostGame() const {
        loadResources();
        CoopOptions coop;
        coop.mode = CoopOptions::HOST;
        coop.port = port;
        return new GameStart(coop);
    }

    // Joins the host's game, or watches it.
    GameStart* joinGame(CoopOptions::Mode mode = CoopOptions::JOIN) const {
        loadResources();
        CoopOptions coop;
        coop.mode = mode;
        coop.host = "127.0.0.1";
        coop.port = port;
        return new GameStart(coop);
    }

    // Presses P on the host once the partner has joined.
    static bool startWhenJoined() {
        // True just at the step that sends P. Callers keep that result and stop calling, because a
        // further P in a running game would pause it.
        if (partnerLine().find("has joined") == std::string::npos || !startScreenShows())
            return false;
        zv::test::sendKey(Keyboard::P, KEY_PRESSED);
        return true;
    }
};

// The partner's keys reach the host through the replication: D, then the
// left arrow with Space held, move and fire the partner's own ship.
TEST_F(CoopTest, HostsP_StartsBothShips_ThePartnersKeysMoveItsOwn_ItsLeavingEndsOnlyIt) {
    // The second argument holds the child back until go(), which the test calls once its host
    // exists. What the function returns is the child's exit code, checked below as child_code.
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
                // A negative first_x means no position has been noted yet. The first one seen is
                // the mark both moves are measured against.
                if (first_x < 0) first_x = x;
                if (!moved) {
                    zv::test::sendKey(Keyboard::D, KEY_HELD);
                    // A key takes effect on the host and shows here only when the new position
                    // comes back, so D is held over many steps. With a first x of 40 the ship must
                    // reach 42 before the keys change, and then come back to 40 or less.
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
    // Taken before anyone can join, since the same text must return after "Player 1 left. " once
    // the partner has gone.
    const std::string waiting = partnerLine();
    new Stepper([&](int step) {
        if (!started) started = startWhenJoined();
        // The host's ship stays out of harm while the partner plays and
        // leaves: its loss would end the game for a reason of its own.
        for (Object* p_bullet : all("EnemyBullet"))
            WorldManager::getInstance().markForDelete(p_bullet);
        // The peak is kept because the count is back to one by the time the run ends.
        heroes_in_game = std::max(heroes_in_game, static_cast<int>(all("Hero").size()));
        if (started && left_at < 0 && childEnded()) left_at = step;
        // The host plays 30 more steps after the child's end, so that it can notice the loss,
        // remove the ship and show that the game goes on. A child gone at step 400 ends the run at
        // 430.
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
    EXPECT_EQ("Player 1 left. " + waiting, partnerLine());
}

TEST_F(CoopTest, HostLeavesMidGame_TheJoinedSideIsBackOnItsStartScreen_WhereQQuits) {
    fork([this] {
        hostGame();
        bool started = false;
        new Stepper([&](int) {
            if (!started) started = startWhenJoined();
            // This host plays on until the test kills its process.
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
        // Two ships on this side prove that the game is really being mirrored before the host is
        // taken away.
        if (!killed && !startScreenShows() && all("Hero").size() == 2) {
            killChild();
            killed = true;
        }
        // The start screen alone is not enough: the mirrored ships must be gone too before Q is
        // tried.
        if (killed && !quit && startScreenShows() && all("Hero").empty()) {
            EXPECT_EQ("The host has left the game. Q quits", partnerLine());
            zv::test::sendKey(Keyboard::Q, KEY_PRESSED);
            quit = true;
        }
        // The stepper never asks for an end, so it is Q that has to end the run.
        return false;
    });
    GameManager::getInstance().run();

    EXPECT_TRUE(killed);
    EXPECT_TRUE(quit) << "the start screen did not come back";
}

// What a side shows of a game, by object id: type, position and (view
// objects) value or text.
struct Shown {
    std::string type;
    float x = 0, y = 0;
    std::string value;
};
using Snapshot = std::map<int, Shown>;

// Types not named here, such as "GameStart" and "PartnerLine", belong to a side's own screens.
// They may differ between host and mirror and stay out of the comparison.
bool isOfTheGame(const std::string& type) {
    return type == "Hero" || type == "Enemy" || type == "Bullet" || type == "EnemyBullet" ||
           type == "PowerUp" || type == "Boss" || type == "ViewObject" || type == ROSTER;
}

// One line an object: "id type x y value".
std::string snapshotText() {
    std::ostringstream out;
    for (Object* p_o : WorldManager::getInstance().getAllObjects(true)) {
        if (!isOfTheGame(p_o->getType())) continue;
        const auto* p_view = dynamic_cast<const ViewObject*>(p_o);
        // Objects without a value get "-", so that a line has five items whatever its object is.
        std::string value = p_view ? std::to_string(p_view->getValue()) : "-";
        // The roster is compared by its text. Having blanks in it, the text must stand last on the
        // line, where the reader takes the rest as one item.
        if (p_view && p_o->getType() == ROSTER) value = p_view->getViewString();
        out << p_o->getId() << " " << p_o->getType() << " " << p_o->getPosition().getX() << " "
            << p_o->getPosition().getY() << " " << value << "\n";
    }
    return out.str();
}

// Undoes snapshotText(): "7 Hero 40.5 20 -" becomes id 7 with type "Hero", x 40.5, y 20 and value
// "-". The type is read up to a blank, so it must not contain one.
Snapshot readSnapshot(const std::string& text) {
    Snapshot snapshot;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream items(line);
        int id = 0;
        Shown shown;
        items >> id >> shown.type >> shown.x >> shown.y;
        // Skipping the blank first keeps it out of the value, which would otherwise never equal a
        // value without it.
        std::getline(items >> std::ws, shown.value);
        snapshot[id] = shown;
    }
    return snapshot;
}

// The differences of a mirror's snapshot from the host's, empty when equal.
std::string differences(const Snapshot& host, const Snapshot& mirror) {
    std::string found;
    for (const auto& [id, shown] : host) {
        const auto other = mirror.find(id);
        if (other == mirror.end()) {
            found += "missing " + std::to_string(id) + " " + shown.type + "; ";
            continue;
        }
        const Shown& m = other->second;
        // Positions may be off by up to 0.01, as they pass through decimal text: 40.004 matches
        // 40, 40.02 does not. Type and value must be the same exactly.
        if (m.type != shown.type || std::fabs(m.x - shown.x) > 0.01f ||
            std::fabs(m.y - shown.y) > 0.01f || m.value != shown.value)
            found += "differs " + std::to_string(id) + " " + shown.type + "; ";
    }
    // The loop above cannot see objects that only the mirror has, such as one whose deletion never
    // arrived.
    for (const auto& entry : mirror)
        if (host.count(entry.first) == 0) found += "extra " + std::to_string(entry.first) + "; ";
    return found;
}

// Steps the host plays with everyone in.
constexpr int PLAYED_STEPS = 300;

// Adds sides beyond the one child of the base fixture, with a pipe of their own to start them.
// Order matters: fork the sides, start the engine, create the host, then write one byte for each
// side.
class FourPlayersTest : public CoopTest {
  protected:
    void SetUp() override {
        CoopTest::SetUp();
        // Made before the forks, so that the children inherit both ends.
        ASSERT_EQ(0, pipe(sides_go));
    }

    void TearDown() override {
        ::close(sides_go[0]);
        ::close(sides_go[1]);
        // Reached with entries left only when a test stopped early. A test that has waited for its
        // sides clears the list, since a process id may be reused once it has been waited for.
        for (pid_t pid : sides) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        CoopTest::TearDown();
    }

    // A joined or watching side in a process of its own, started once the
    // host says go: it notes what it shows at each host step it applied
    // until the host leaves, in its report.
    // With starts, it presses P while its start screen shows, as the
    // partners of a host with no ship of its own start the game.
    void forkSide(bool watch, const zv::test::TempFile& side_report,
                  const zv::test::TempFile& side_log, bool starts = false) {
        // To be called before the test starts its own engine, as the child gets a copy of the
        // process as it stands and starts an engine itself. The parent only notes the id and
        // returns.
        const pid_t pid = ::fork();
        if (pid != 0) {
            sides.push_back(pid);
            return;
        }
        char byte;
        // Blocks until the host side writes. A read takes a single byte, so one byte releases one
        // side, and exit code 90 tells a failed read from an ordinary failure.
        if (read(sides_go[0], &byte, 1) != 1) _exit(90);
        startEngine(side_log.path(), config);
        joinGame(watch ? CoopOptions::WATCH : CoopOptions::JOIN);
        auto* p_client = static_cast<ReplicationClient*>(all("ReplicationClient").front());
        std::string out;
        int last = -1;
        new Stepper([&](int step) {
            const bool joined = p_client->getState() == ReplicationClient::JOINED;
            if (joined && !startScreenShows())
                zv::test::sendKey(p_client->getNumber() % 2 ? Keyboard::D : Keyboard::A, KEY_HELD);
            if (starts && joined && startScreenShows() && step % 10 == 0)
                zv::test::sendKey(Keyboard::P, KEY_PRESSED);
            const int host_step = p_client->getHostStep();
            // A snapshot is noted only when a new host step has been applied, under that step's
            // number. Steps of this side in between add nothing, and steps applied while the start
            // screen shows are passed over.
            if (host_step != last && !startScreenShows())
                out += "#" + std::to_string(host_step) + "\n" + snapshotText();
            last = host_step;
            // Relies on the order of the states: the final ones, such as HOST_LEFT and REFUSED,
            // come after JOINED.
            return p_client->getState() > ReplicationClient::JOINED;
        });
        GameManager::getInstance().run();
        writeFile(side_report.path(), out);
        // Read before the shutdown, which deletes the client together with the world's other
        // objects.
        const bool left = p_client->getState() == ReplicationClient::HOST_LEFT;
        GameManager::getInstance().shutDown();
        // Leaves at once, because returning would let the child run on into the test body as a
        // second host.
        _exit(left ? 0 : 1);
    }

    std::vector<pid_t> sides;
    int sides_go[2] = {-1, -1};
};

TEST_F(FourPlayersTest, HostWithThreePartnersAndTwoWatchers_EveryMirrorShowsTheHostsGame) {
    std::vector<std::unique_ptr<zv::test::TempFile>> reports, logs;
    for (int i = 0; i < 5; i++) {
        reports.push_back(std::make_unique<zv::test::TempFile>("", ".txt"));
        logs.push_back(std::make_unique<zv::test::TempFile>("", ".log"));
        // Sides 0 to 2 join as partners, 3 and 4 watch.
        forkSide(i >= 3, *reports.back(), *logs.back());
    }
    // The fifth player, once the game runs: it only reports why it was refused.
    fork(
        [this] {
            joinGame();
            auto* p_client = static_cast<ReplicationClient*>(all("ReplicationClient").front());
            new Stepper([&](int) { return p_client->getState() > ReplicationClient::JOINED; });
            GameManager::getInstance().run();
            writeFile(report.path(), p_client->getReason());
            return p_client->getState() == ReplicationClient::REFUSED ? 0 : 1;
        },
        true);
    startEngine(log.path(), config);
    hostGame();
    auto* p_host = static_cast<ReplicationHost*>(coopHost());
    // Written only now that the host exists, so that no side tries to join too early. Five bytes
    // for five sides.
    ASSERT_EQ(5, write(sides_go[1], "ggggg", 5));
    std::map<int, std::string> host_snapshots;
    std::vector<std::string> partner_sprites;
    int started_at = -1;
    std::string roster;
    new Stepper([&](int step) {
        // The host's ship stays out of harm: its loss would end the game.
        for (Object* p_bullet : all("EnemyBullet"))
            WorldManager::getInstance().markForDelete(p_bullet);
        if (started_at < 0) {
            // The game must not start before everyone is in, or the snapshots would miss ships.
            if (p_host->getClients().size() < 3 || p_host->getWatcherCount() < 2) return false;
            roster = static_cast<ViewObject*>(all(ROSTER).front())->getViewString();
            zv::test::sendKey(Keyboard::P, KEY_PRESSED);
            started_at = step;
            return false;
        }
        // A step begins with the world the host sent after the last one's update.
        host_snapshots[step - 1] = snapshotText();
        // Two steps after P the ships are there. Their names are sorted before the check, as the
        // world's order is not what is tested.
        if (step == started_at + 2)
            for (Object* p_hero : all("Hero"))
                partner_sprites.push_back(p_hero->getAnimation().getName());
        if (step == started_at + PLAYED_STEPS / 2) go(); // the fifth tries to join
        // The host also waits for the refused player, which was let go only halfway, at step 150
        // of the 300.
        return step >= started_at + PLAYED_STEPS && childEnded();
    });
    GameManager::getInstance().run();
    // Leaving ends every side's game: the host's farewell.
    GameManager::getInstance().shutDown();

    EXPECT_EQ(0, child_code);
    EXPECT_EQ("full", report.read());
    EXPECT_NE(std::string::npos, roster.find("player")) << roster;
    EXPECT_NE(std::string::npos, roster.find(". 2 watching")) << roster;
    std::sort(partner_sprites.begin(), partner_sprites.end());
    EXPECT_EQ(
        (std::vector<std::string>{"hero", "partner hero 1", "partner hero 2", "partner hero 3"}),
        partner_sprites);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i < 3 ? "partner " + std::to_string(i) : "watcher " + std::to_string(i));
        int status = 0;
        waitpid(sides[i], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "it did not see the host go";
        std::map<int, std::string> shown;
        std::istringstream lines(reports[i]->read());
        int host_step = -1;
        // A "#" line names the host step that the lines after it belong to: "#40" and then two
        // object lines give shown[40] those two lines.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '#')
                host_step = std::stoi(line.substr(1));
            else
                shown[host_step] += line + "\n";
        int compared = 0;
        for (const auto& [at, text] : shown) {
            const auto host = host_snapshots.find(at);
            // Every tenth step is enough to catch a mirror going astray.
            if (host == host_snapshots.end() || at % 10 != 0) continue;
            ASSERT_EQ("", differences(readSnapshot(host->second), readSnapshot(text)))
                << "host step " << at;
            compared++;
        }
        // 300 steps hold about 30 tenth steps, and at least 15 must have been compared. Without
        // this an empty report would pass.
        EXPECT_GE(compared, PLAYED_STEPS / 20);
    }
    // These processes have been waited for, so TearDown must not signal their ids.
    sides.clear();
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
            // P at step 30 pauses and at step 90 resumes. The position is taken at step 31 and
            // compared from 32 to 89, leaving a step for the pause to take hold.
            if (in_game == 30 || in_game == 90) zv::test::sendKey(Keyboard::P, KEY_PRESSED);
            if (in_game == 31) held_at = p_partner->getPosition();
            if (in_game > 31 && in_game < 90) held_still &= p_partner->getPosition() == held_at;
            return in_game == 150;
        });
        // Otherwise the pause would stop this stepper too, and the second P would never be sent.
        p_stepper->setPausable(false);
        GameManager::getInstance().run();
        // A ship that has vanished counts as a failure as well, so losing the partner early cannot
        // pass as holding still.
        return held_still && partnerShip() ? 0 : 1;
    });
    startEngine(log.path(), config);
    joinGame();
    bool saw_pause = false;
    bool saw_resume = false;
    auto* p_stepper = new Stepper([&](int) {
        auto* p_client = static_cast<ReplicationClient*>(all("ReplicationClient").front());
        if (p_client->getState() == ReplicationClient::FAILED) p_client->join("127.0.0.1", port);
        // D is held during the pause as well: without a key pressing on it, a still ship would
        // prove nothing.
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

TEST_F(FourPlayersTest, DedicatedHost_APartnersPStarts_TheLastShipLostEndsTheGame) {
    std::vector<std::unique_ptr<zv::test::TempFile>> files;
    for (int i = 0; i < 2; i++) {
        files.push_back(std::make_unique<zv::test::TempFile>("", ".txt"));
        files.push_back(std::make_unique<zv::test::TempFile>("", ".log"));
        // The report is the last file but one and the log the last. Only the first side presses P.
        forkSide(false, *files[files.size() - 2], *files.back(), i == 0);
    }
    startEngine(log.path(), config);
    loadResources();
    CoopOptions coop;
    coop.mode = CoopOptions::HOST;
    coop.port = port;
    coop.dedicated = true;
    new GameStart(coop);
    auto* p_host = static_cast<ReplicationHost*>(coopHost());
    ASSERT_EQ(2, write(sides_go[1], "gg", 2));
    std::vector<std::string> ships;
    int lost_first = -1;
    int waves_after = 0;
    bool over_with_a_ship_left = false;
    int over_at = -1;
    new Stepper([&](int step) {
        for (Object* p_bullet : all("EnemyBullet"))
            WorldManager::getInstance().markForDelete(p_bullet);
        const std::vector<Object*> heroes = all("Hero");
        if (ships.empty() && heroes.size() == 2) {
            for (Object* p_hero : heroes)
                ships.push_back(p_hero->getAnimation().getName());
            // With both ships there at step 100, the first is deleted at 130 and the other at 190.
            lost_first = step + 30;
        }
        if (step == lost_first) WorldManager::getInstance().markForDelete(heroes.front());
        // Between the two losses the remaining ship has 60 steps to show that no game-over screen
        // comes and that waves go on.
        if (lost_first > 0 && step == lost_first + 60 && heroes.size() == 1) {
            over_with_a_ship_left = !all("GameOver").empty();
            waves_after = static_cast<Hero*>(heroes.front())->getWaveCount();
            WorldManager::getInstance().markForDelete(heroes.front());
        }
        if (over_at < 0 && !all("GameOver").empty()) over_at = step;
        // The limit ends the run if the game-over screen never comes; over_at then stays -1 and
        // the check below fails.
        return over_at > 0 || step > 3000;
    });
    GameManager::getInstance().run();
    // Roster and client count are read before the shutdown takes their objects away.
    const std::string roster = static_cast<ViewObject*>(all(ROSTER).front())->getViewString();
    const std::size_t partners = p_host->getClients().size();
    GameManager::getInstance().shutDown();

    EXPECT_EQ(2u, partners);
    std::sort(ships.begin(), ships.end());
    EXPECT_EQ((std::vector<std::string>{"partner hero 1", "partner hero 2"}), ships)
        << "the host has a ship of its own, or a partner has none";
    EXPECT_FALSE(over_with_a_ship_left) << "the first ship's loss ended the game";
    EXPECT_GE(waves_after, 1) << "the waves did not go on with the other ship";
    // A marked ship is deleted in the world's update, so the screen can show at the next step at
    // the earliest.
    EXPECT_GT(over_at, lost_first + 60) << "the last ship's loss did not end the game";
    EXPECT_EQ(0u, roster.find("Ships: player ")) << roster;
    for (pid_t pid : sides)
        waitpid(pid, nullptr, 0);
    sides.clear();
}

} // namespace
