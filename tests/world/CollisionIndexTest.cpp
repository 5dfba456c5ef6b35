// The world's collision index against the plain walk it replaces. The same
// random worlds (HARD, SOFT and SPECTRAL objects of several box sizes, some
// huge, some far outside, some leaving the boundary; created, deleted,
// re-boxed, moved, switched off and made solid or spectral before and during
// each step; a boundary that changes) run once through the world's update
// and once through a reference update kept here, whose collision query walks
// every solid object. Every event, its order and every position must match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/EventCollision.h"
#include "engine/core/EventOut.h"
#include "engine/core/Random.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/detail/SceneGraph.h"

namespace zv::test::world {
namespace {

// ZV_SEEDS asks for more, for a longer soak.
int seeds() {
    const char* p_seeds = std::getenv("ZV_SEEDS");
    return p_seeds ? std::atoi(p_seeds) : 10;
}
constexpr int STEPS = 40;
constexpr int FIRST_OBJECTS = 250;
constexpr int CHURN = 12;
constexpr int BOX_KINDS = 7;
// Collisions create objects too, up to this many.
constexpr size_t MAX_OBJECTS = 400;

// Boxes to draw from: cells, bars, blocks, a negative extent, one drawn far
// off its position, and, last, one large enough for the index's wide list.
const Box BOXES[] = {
    Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
    Box(Vector(0, 0), 3, 1),
    Box(Vector(-1, -2), 2, 5),
    Box(Vector(-4, -1), 8, 3),
    Box(Vector(0, 0), -2, 1),
    Box(Vector(12, 9), 1, 2),
    Box(Vector(-60, -60), 120, 90),
};

int pick(int below) {
    return randomValue() % below;
}

float pickFloat(float low, float high) {
    return low + (high - low) * randomValue() / RANDOM_MAX;
}

std::string hex(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// How a run steps the world and deletes objects.
class Runner {
  public:
    virtual ~Runner() = default;
    virtual void mark(Object* p_o) = 0;
    virtual void step() = 0;
};

Runner* p_runner = nullptr;
std::vector<std::string> journal;

class Body;
std::vector<Body*> living;
int next_name = 0;

// Writes what happens to it, and by its number changes itself or the world
// when it collides or leaves, so the index meets changes in mid-step.
class Body : public Object {
  public:
    Body() : number(next_name++) {
        living.push_back(this);
        setBox(BOXES[pick(10) == 0 ? BOX_KINDS - 1 : pick(BOX_KINDS - 1)]);
        // Mostly inside the boundary, some beyond it, a few very far out.
        const float far = pick(50) == 0 ? 1e12f : 1;
        setPosition(Vector(pickFloat(-10, 70) * far, pickFloat(-10, 50)));
        setVelocity(Vector(pickFloat(-1.5f, 1.5f), pickFloat(-1.5f, 1.5f)));
        setSolidness(pick(4) == 0 ? SPECTRAL : pick(3) == 0 ? SOFT : HARD);
        setNoSoft(pick(4) == 0);
        setAvoidCollisions(pick(4) == 0);
    }
    ~Body() override {
        journal.push_back(name() + " deleted");
        living.erase(std::find(living.begin(), living.end(), this));
    }

    int eventHandler(const Event* p_e) override {
        std::string entry = name() + " " + p_e->getType();
        if (auto p_collision = dynamic_cast<const EventCollision*>(p_e)) {
            entry += " " + nameOf(p_collision->getObject1()) + ">" +
                     nameOf(p_collision->getObject2()) + " " +
                     hex(p_collision->getPosition().getX());
            journal.push_back(entry);
            react(p_collision->getObject1() == this ? p_collision->getObject2()
                                                    : p_collision->getObject1());
            return 1;
        }
        journal.push_back(entry);
        // Some turn back into the world.
        if (number % 2 == 0) setVelocity(Vector() - getVelocity());
        return 1;
    }

    std::string name() const { return "b" + std::to_string(number); }

  private:
    static std::string nameOf(const Object* p_o) { return static_cast<const Body*>(p_o)->name(); }

    void react(Object* p_other) {
        switch (number % 9) {
        case 0:
            setSolidness(getSolidness() == HARD ? SOFT : HARD);
            break;
        case 1:
            setPosition(getPosition() + Vector(2.5f, -1));
            break;
        case 2:
            p_runner->mark(p_other);
            break;
        case 3:
            setBox(BOXES[(number / 9) % (BOX_KINDS - 1)]);
            break;
        case 4:
            if (living.size() < MAX_OBJECTS) new Body;
            break;
        case 5:
            setSolidness(SPECTRAL);
            break;
        case 6:
            p_other->setPosition(p_other->getPosition() + Vector(-1, 0.5f));
            break;
        case 7:
            // The box changes without leaving the scene graph's lists.
            setAnimation(Animation(), true);
            break;
        default:
            break;
        }
    }

    int number;
};

// The collision query as a walk over every solid object, in list order.
ObjectList plainCollisions(const Object* p_o, Vector where) {
    ObjectList collisions;
    const Box box = getWorldBox(p_o, where);
    for (Object* p_other : WorldManager::getInstance().getSceneGraph().solidObjects())
        if (p_other != p_o && boxesIntersect(box, getWorldBox(p_other))) collisions.insert(p_other);
    return collisions;
}

class WorldRunner : public Runner {
  public:
    void mark(Object* p_o) override { WorldManager::getInstance().markForDelete(p_o); }
    void step() override { WorldManager::getInstance().update(); }
};

// The world's update written out over the plain query.
class ReferenceRunner : public Runner {
  public:
    void mark(Object* p_o) override {
        if (std::find(marked.begin(), marked.end(), p_o) == marked.end()) marked.push_back(p_o);
    }

    void step() override {
        for (Object* p_o : WorldManager::getInstance().getAllObjects()) {
            Vector next = p_o->predictPosition();
            if (next != p_o->getPosition()) move(p_o, next);
            p_o->followPathStep();
            p_o->accelerationStep();
        }
        for (size_t i = 0; i < marked.size(); i++)
            delete marked[i];
        marked.clear();
    }

  private:
    static bool hasHard(const ObjectList& list) {
        for (const Object* p_o : list)
            if (p_o->getSolidness() == HARD) return true;
        return false;
    }

    static void move(Object* p_o, Vector where) {
        if (p_o->isSolid()) {
            ObjectList collisions = plainCollisions(p_o, where);
            if (!collisions.isEmpty() && p_o->getSolidness() == HARD && p_o->getAvoidCollisions() &&
                !slide(p_o, collisions, where))
                return;
            for (Object* p_other : collisions) {
                EventCollision collision(p_o, p_other, where);
                p_o->eventHandler(&collision);
                p_other->eventHandler(&collision);
            }
            for (const Object* p_other : collisions)
                if ((p_o->getSolidness() == HARD && p_other->getSolidness() == HARD) ||
                    (p_o->getNoSoft() && p_other->getSolidness() == SOFT))
                    return;
        }
        const Box boundary = WorldManager::getInstance().getBoundary();
        const Box old_box = getWorldBox(p_o);
        p_o->setPosition(where);
        if (boxesIntersect(old_box, boundary) && !boxesIntersect(getWorldBox(p_o), boundary)) {
            EventOut out;
            p_o->eventHandler(&out);
        }
    }

    // Obstacle avoidance along the first HARD obstacle's face; false when
    // the sliding target is blocked too.
    static bool slide(Object* p_o, ObjectList& collisions, Vector& where) {
        const Object* p_obstacle = nullptr;
        for (const Object* p_other : collisions)
            if (!p_obstacle && p_other->getSolidness() == HARD) p_obstacle = p_other;
        if (!p_obstacle) return true;
        const Vector n = getNormal(p_o, p_obstacle);
        const Vector d = p_o->getDirection();
        Vector turned =
            std::fabs(n.getX()) == 1 && std::fabs(n.getY()) == 1
                ? Vector(-d.getX(), d.getY())
                : Vector(d.getX() * std::fabs(n.getY()), d.getY() * std::fabs(n.getX()));
        turned.normalize();
        turned.scale(p_o->getSpeed());
        const Vector target = p_o->getPosition() + turned;
        ObjectList target_collisions = plainCollisions(p_o, target);
        if (hasHard(target_collisions)) return false;
        where = target;
        collisions = target_collisions;
        return true;
    }

    std::vector<Object*> marked;
};

class CollisionIndexTest : public ::testing::Test {
  protected:
    // The changes the world meets before a step, all drawn from the seed.
    static void disturb(Runner& runner, int step) {
        for (int i = 0; i < CHURN; i++)
            new Body;
        for (int i = 0; i < CHURN && !living.empty(); i++)
            runner.mark(living[pick(static_cast<int>(living.size()))]);
        for (int i = 0; i < CHURN && !living.empty(); i++) {
            Body* p_body = living[pick(static_cast<int>(living.size()))];
            switch (pick(5)) {
            case 0:
                p_body->setSolidness(static_cast<Solidness>(pick(3)));
                break;
            case 1:
                p_body->setBox(BOXES[pick(BOX_KINDS)]);
                break;
            case 2:
                p_body->setPosition(Vector(pickFloat(-5, 65), pickFloat(-5, 45)));
                break;
            case 3:
                p_body->setActive(!p_body->isActive());
                break;
            default:
                p_body->setVelocity(Vector(pickFloat(-2, 2), pickFloat(-2, 2)));
                break;
            }
        }
        if (step % 10 == 5)
            WorldManager::getInstance().setBoundary(Box(Vector(pickFloat(-5, 5), pickFloat(-5, 5)),
                                                        pickFloat(20, 70), pickFloat(10, 50)));
    }

    // The journal of one run: events, deletions and every position after
    // each step.
    static std::vector<std::string> run(Runner& runner, int seed) {
        WorldManager& world = WorldManager::getInstance();
        world.startUp();
        world.setBoundary(Box(Vector(), 60, 40));
        journal.clear();
        next_name = 0;
        p_runner = &runner;
        std::srand(seed);
        for (int i = 0; i < FIRST_OBJECTS; i++)
            new Body;
        for (int step = 0; step < STEPS; step++) {
            disturb(runner, step);
            checkQueries();
            runner.step();
            journal.push_back("step " + std::to_string(step));
            for (const Body* p_body : living)
                journal.push_back(p_body->name() + " at " + hex(p_body->getPosition().getX()) +
                                  " " + hex(p_body->getPosition().getY()));
        }
        std::vector<std::string> result;
        result.swap(journal);
        world.shutDown();
        p_runner = nullptr;
        return result;
    }

    // Between steps, every object's query for its next position matches
    // the walk.
    static void checkQueries() {
        for (const Body* p_body : living)
            ASSERT_EQ(entries(WorldManager::getInstance().getCollisions(p_body,
                                                                        p_body->predictPosition())),
                      entries(plainCollisions(p_body, p_body->predictPosition())))
                << p_body->name();
    }

    LogCapture log;
};

TEST_F(CollisionIndexTest, RandomWorlds_SameEventsOrderAndPositionsAsThePlainWalk) {
    for (int seed = 1; seed <= seeds(); seed++) {
        WorldRunner indexed;
        ReferenceRunner reference;
        const std::vector<std::string> expected = run(reference, seed);
        const std::vector<std::string> actual = run(indexed, seed);
        // The worlds are crowded enough to collide, block and leave a lot.
        auto count = [&expected](const std::string& word) {
            return std::count_if(expected.begin(), expected.end(), [&word](const std::string& e) {
                return e.find(word) != std::string::npos;
            });
        };
        ASSERT_GT(count("zv-collision"), 1000) << seed;
        ASSERT_GT(count("zv-out"), 10) << seed;
        ASSERT_GT(count("deleted"), STEPS * CHURN / 2) << seed;
        for (size_t i = 0; i < std::min(expected.size(), actual.size()); i++)
            ASSERT_EQ(actual[i], expected[i]) << "seed " << seed << ", entry " << i;
        ASSERT_EQ(actual.size(), expected.size()) << seed;
    }
}

} // namespace
} // namespace zv::test::world
