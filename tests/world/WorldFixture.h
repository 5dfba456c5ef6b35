#pragma once
// Shared by the object, scene graph and world manager tests: a fixture that
// captures the log and runs the world for each test, and a Probe object that
// writes what happens to it into one journal shared by all probes, so a test
// can check the order of events across objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventCollision.h"
#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"

namespace zv::test::world {

class Probe : public Object {
  public:
    explicit Probe(std::string init_name = "probe", Vector where = Vector(1, 1))
        : name(std::move(init_name)) {
        setPosition(where);
    }
    ~Probe() override { journal.push_back(name + " deleted"); }

    // "name type", and for a collision also "mover>other".
    int eventHandler(const Event* p_e) override {
        std::string entry = name + " " + p_e->getType();
        if (auto p_collision = dynamic_cast<const EventCollision*>(p_e))
            entry +=
                " " + nameOf(p_collision->getObject1()) + ">" + nameOf(p_collision->getObject2());
        journal.push_back(entry);
        return 1;
    }

    int draw() override {
        journal.push_back(name + " draw");
        return 0;
    }

    void clearModified() {
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
            setModified(static_cast<ObjectAttribute>(i), false);
    }

    static int count(const std::string& entry) {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    inline static std::vector<std::string> journal;

  private:
    static std::string nameOf(const Object* p_o) {
        auto p_probe = dynamic_cast<const Probe*>(p_o);
        return p_probe ? p_probe->name : "?";
    }

    std::string name;
};

// The entries of a list, for comparing with EXPECT_EQ.
inline std::vector<Object*> entries(const ObjectList& list) {
    return std::vector<Object*>(list.begin(), list.end());
}

// The log, a started world and an empty journal for every test. Objects a
// test leaves in the world go with the world's shut-down.
class WorldFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Probe::journal.clear();
        world.startUp();
    }
    void TearDown() override { world.shutDown(); }

    // Deletes the objects the way the game does: marked, then an update.
    void remove(std::initializer_list<Object*> objects) {
        for (Object* p_o : objects)
            world.markForDelete(p_o);
        world.update();
    }

    LogCapture log;
    WorldManager& world = WorldManager::getInstance();
    SceneGraph& scene_graph = world.getSceneGraph();
};

} // namespace zv::test::world
