/*
 * Tests the table in which a manager keeps the objects interested in each event type, and the
 * answers to wrong calls. Most tests register Probe objects with an OpenManager, send an event by
 * its type and compare the count from onEvent with what the probes recorded. The world is started
 * before the probes are made and deletes them at shut-down, so no test deletes one. Refused types
 * are tried on the GameManager, because OpenManager turns none away.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/EventCollision.h"
#include "engine/core/EventOut.h"
#include "engine/core/EventStep.h"
#include "engine/core/EventView.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Manager.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"

using zv::test::LogCapture;

namespace {

// Accepts every event type, so a test can fill the interest table freely.
class OpenManager : public zv::Manager {
  public:
    OpenManager() { setType("OpenManager"); }
    bool isValid(std::string /*event_type*/) const override { return true; }
    using Manager::alreadyStarted;
    using Manager::notStarted;
};

// Records the type of every event it receives. With p_leave set it
// unregisters itself from that manager on receipt.
class Probe : public zv::Object {
  public:
    // The event is recorded before the probe unregisters, so the one that makes it leave still
    // shows up in received. Unregistering here changes the manager's table in the middle of its
    // dispatch.
    int eventHandler(const zv::Event* p_e) override {
        received.push_back(p_e->getType());
        if (p_leave) p_leave->unregisterInterest(this, p_e->getType());
        return 1;
    }

    std::vector<std::string> received;
    // Not owned; null means the probe stays registered.
    zv::Manager* p_leave = nullptr;
};

// The probes live in the world (only there can they be made inactive),
// which deletes them when it stops.
class ManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        zv::WorldManager::getInstance().startUp();
        p_a = new Probe;
        p_b = new Probe;
    }
    void TearDown() override { zv::WorldManager::getInstance().shutDown(); }

    // The event can live on the stack because dispatch is finished when onEvent returns, and
    // probes keep only a copy of the type string.
    int send(const std::string& type) {
        zv::Event event;
        event.setType(type);
        return manager.onEvent(&event);
    }

    OpenManager manager;
    Probe* p_a = nullptr;
    Probe* p_b = nullptr;
};

TEST_F(ManagerTest, InterestTable_HoldsHundredTypesAndClosesUpWhenARowEmpties) {
    // A failed insert must not use up a row.
    EXPECT_EQ(-1, manager.registerInterest(nullptr, "never filled"));
    // All MAX_EVENTS rows must still be free after the failed call above; had it used one up, the
    // last insert of this loop would fail.
    for (int i = 0; i < zv::MAX_EVENTS; i++)
        ASSERT_EQ(0, manager.registerInterest(p_a, "t" + std::to_string(i))) << i;
    EXPECT_EQ(-1, manager.registerInterest(p_a, "one too many"));

    // p_a is the only object under t50, so removing it empties the row and makes room for the type
    // just refused.
    ASSERT_EQ(0, manager.unregisterInterest(p_a, "t50"));
    EXPECT_EQ(0, manager.registerInterest(p_a, "one too many"));

    // t49 and t51 sit on either side of the removed row and t99 at the end. If closing the gap
    // lost or doubled a row, one of these counts would be off.
    EXPECT_EQ(0, send("t50"));
    EXPECT_EQ(1, send("t49"));
    EXPECT_EQ(1, send("t51"));
    EXPECT_EQ(1, send("t99"));
    EXPECT_EQ(1, send("one too many"));
    EXPECT_EQ((std::vector<std::string>{"t49", "t51", "t99", "one too many"}), p_a->received);
}

TEST_F(ManagerTest, UnregisterInterest_FailsForUnknownTypeOrObject) {
    ASSERT_EQ(0, manager.registerInterest(p_a, "tick"));
    EXPECT_EQ(-1, manager.unregisterInterest(p_a, "tock"));
    // The type is known here but p_b is not listed under it. Neither failure may disturb p_a's
    // entry, as the send shows.
    EXPECT_EQ(-1, manager.unregisterInterest(p_b, "tick"));
    EXPECT_EQ(1, send("tick"));
}

TEST_F(ManagerTest, RegisteredTwice_ReceivesTwiceUntilUnregisteredOnce) {
    ASSERT_EQ(0, manager.registerInterest(p_a, "tick"));
    ASSERT_EQ(0, manager.registerInterest(p_a, "tick"));
    // The table does not filter duplicates: each registration is a delivery of its own, and
    // unregistering takes away one. In all p_a receives 2 + 1 = 3 events.
    EXPECT_EQ(2, send("tick"));
    ASSERT_EQ(0, manager.unregisterInterest(p_a, "tick"));
    EXPECT_EQ(1, send("tick"));
    EXPECT_EQ(3u, p_a->received.size());
}

TEST_F(ManagerTest, InactiveObject_SkippedAndNotCountedUntilActiveAgain) {
    manager.registerInterest(p_a, "tick");
    manager.registerInterest(p_b, "tick");
    // Being inactive does not cost p_b its entry: it receives again below without registering
    // anew.
    p_b->setActive(false);
    EXPECT_EQ(1, send("tick"));
    EXPECT_TRUE(p_b->received.empty());
    p_b->setActive(true);
    EXPECT_EQ(2, send("tick"));
    EXPECT_EQ(1u, p_b->received.size());
}

TEST_F(ManagerTest, UndefinedEvent_ReachesNobody) {
    LogCapture log(1);
    manager.registerInterest(p_a, zv::UNDEFINED_EVENT);
    // An Event has the type zv-undefined until setType is called.
    zv::Event never_typed;
    EXPECT_EQ(0, manager.onEvent(&never_typed));
    EXPECT_TRUE(p_a->received.empty());
    EXPECT_TRUE(log.contains(
        "Manager(OpenManager)::onEvent(): Warning! Event type zv-undefined is undefined."));
}

TEST_F(ManagerTest, HandlerUnregisteringItself_FinishesTheDispatch) {
    // p_a is first in the list and leaves during the first dispatch. If the others moved up under
    // a running index, p_b would be skipped; all three must be served. The second send reaches
    // only p_b and p_c.
    auto* p_c = new Probe;
    p_a->p_leave = &manager;
    for (Probe* p_probe : {p_a, p_b, p_c})
        manager.registerInterest(p_probe, "tick");
    EXPECT_EQ(3, send("tick"));
    EXPECT_EQ(1u, p_b->received.size());
    EXPECT_EQ(1u, p_c->received.size());
    EXPECT_EQ(2, send("tick"));
    EXPECT_EQ(1u, p_a->received.size());
    EXPECT_EQ(2u, p_b->received.size());
}

TEST_F(ManagerTest, RefusedEventType_NeitherRegisteredNorDispatched) {
    LogCapture log(1);
    zv::GameManager& game_manager = zv::GameManager::getInstance();
    EXPECT_EQ(-1, game_manager.registerInterest(p_a, zv::VIEW_EVENT));
    zv::EventView view("Points", 10, true);
    // With no one registered a count of 0 would come out anyway; the log line checked below shows
    // that the type itself was refused.
    EXPECT_EQ(0, game_manager.onEvent(&view));
    EXPECT_TRUE(p_a->received.empty());
    EXPECT_TRUE(log.contains(
        "Manager(GameManager)::registerInterest(): Event 'zv-view' not valid for this Manager"));
    EXPECT_TRUE(
        log.contains("Manager(GameManager)::onEvent(): Error! Event type zv-view not valid."));
}

TEST_F(ManagerTest, CallsAtTheWrongTime_WriteTheirWarnings) {
    LogCapture log(1);
    // Both helpers log and return -1 whatever the state: alreadyStarted warns although this
    // manager has not been started yet.
    EXPECT_EQ(-1, manager.alreadyStarted());
    EXPECT_EQ(-1, manager.notStarted());
    // The order matters: shutDown comes first to meet a manager that is not running, then the
    // second startUp meets one that is. That second call warns but still returns 0, unlike
    // LogManager's, which returns -1.
    manager.shutDown();
    manager.startUp();
    EXPECT_EQ(0, manager.startUp());
    EXPECT_TRUE(manager.isStarted());
    EXPECT_TRUE(log.contains("OpenManager::startup(): Warning! OpenManager already started."));
    EXPECT_TRUE(log.contains("OpenManager not started!"));
    EXPECT_TRUE(log.contains("Manager::shutDown(): Warning! OpenManager not started."));
    EXPECT_TRUE(log.contains("Manager::startUp(): Warning! OpenManager already started."));
}

TEST(EventTest, EachEngineEventCarriesItsTypeString) {
    const zv::Event plain;
    const zv::EventStep step(3);
    // Null objects will do, since only the type string is read.
    const zv::EventCollision collision(nullptr, nullptr, zv::Vector(1, 2));
    const zv::EventOut out;
    const zv::EventView view("Points", 10, true);
    // The table holds references, so the events above must outlive it. Reading through the base
    // type shows that getType needs no knowledge of the derived class.
    const struct {
        const zv::Event& event;
        const char* type;
    } cases[] = {
        {plain, "zv-undefined"}, {step, "zv-step"}, {collision, "zv-collision"},
        {out, "zv-out"},         {view, "zv-view"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, c.event.getType());
}

} // namespace
