// Effects a host shares with its partner arrive as names from the network:
// the joined side plays the ones the game makes and nothing bigger.

#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/world/WorldManager.h"
#include "game/coop.h"

namespace game_test {
namespace {

int particles() {
    int count = 0;
    for (zv::Object* p_o : zv::WorldManager::getInstance().getAllObjects(true))
        count += p_o->getType() == "Particle";
    return count;
}

class SharedEffectTest : public GameFixture {};

TEST_F(SharedEffectTest, SparksTheGameMakesPlay_OthersAreRefused) {
    EXPECT_TRUE(playSharedEffect("sparks/3/1", zv::Vector(10, 10)));
    EXPECT_GT(particles(), 0);

    const int before = particles();
    for (const char* name :
         {"sparks/100000/1", "sparks/0/1", "sparks/-3/1", "sparks/3/99", "sparks/3", "sparks/3/1x",
          "sparks//1", "sparks/99999999999/1", "sparks/2.5/1", "fireworks/3/1"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(playSharedEffect(name, zv::Vector(10, 10)));
    }
    EXPECT_EQ(before, particles());
}

} // namespace
} // namespace game_test
