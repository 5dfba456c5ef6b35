// Particles, fireworks and the bursts that make them, driven step by step
// through the game manager's step event and the world's update.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EventStep.h"
#include "engine/core/GameManager.h"
#include "engine/core/Random.h"
#include "engine/effects/Firework.h"
#include "engine/effects/Particle.h"
#include "engine/effects/addParticles.h"
#include "engine/text/Config.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// The middle of the 80 x 24 world that SetUp makes. The firework test can run its ten steps from
// here without the slow fall carrying anything over an edge, which would delete it early.
const Vector CENTRE(40, 12);

// Runs each test against the real world singleton, started and shut down around it. Objects made
// with a bare new register themselves there, so tests find them through the world and never delete
// them directly.
class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings are global, so values loaded by an earlier test must go before the world
        // starts.
        Config::getInstance().reset();
        ASSERT_EQ(world.startUp(), 0);
        // The test for leaving the world depends on these bounds: x beyond 80 counts as outside.
        world.setBoundary(Box(Vector(), 80, 24));
    }
    void TearDown() override { world.shutDown(); }

    // One game-loop step: the step event, then the world's update (which
    // moves the objects and deletes the marked ones).
    void step(int steps = 1) {
        // Zero steps is a valid request and does nothing; the lifetime test uses it for particles
        // that must go on their very first step. The event comes before the update, so a particle
        // whose lifetime runs out in the event is already gone when step() returns.
        for (int i = 0; i < steps; i++) {
            const EventStep event(++step_count);
            GameManager::getInstance().onEvent(&event);
            world.update();
        }
    }

    // The living particles of a type ("Particle" or "Firework").
    std::vector<Particle*> particles(const std::string& type = "Particle") const {
        // Matches the exact type name, so asking for "Particle" leaves fireworks out. The cast is
        // unchecked: pass only a type whose objects derive from Particle.
        std::vector<Particle*> found;
        for (Object* p_o : world.objectsOfType(type))
            found.push_back(static_cast<Particle*>(p_o));
        return found;
    }

    test::LogCapture log{5};
    WorldManager& world = WorldManager::getInstance();
    // Goes up before each event, so the first step of every test is number 1.
    int step_count = 0;
};

// The constructor takes size, lifetime, opacity, red, green and blue. All six values differ here,
// so two swapped arguments would show.
TEST_F(ParticleTest, Particle_IsASpectralCustomCircleOnLayerThree) {
    const Particle* p_particle = new Particle(4.5f, 10, 200, 1, 2, 3);
    EXPECT_EQ(p_particle->getType(), "Particle");
    EXPECT_EQ(p_particle->getSolidness(), SPECTRAL);
    EXPECT_EQ(p_particle->getAltitude(), 3);
    EXPECT_EQ(p_particle->getLifetime(), 10);
    const Shape shape = p_particle->getShape();
    EXPECT_EQ(shape.getType(), CIRCLE);
    EXPECT_EQ(shape.getColor(), CUSTOM);
    EXPECT_EQ(shape.getRed(), 1);
    EXPECT_EQ(shape.getGreen(), 2);
    EXPECT_EQ(shape.getBlue(), 3);
    EXPECT_FLOAT_EQ(shape.getSize(), 4.5f);
    EXPECT_EQ(shape.getOpacity(), 200);
}

// Two ordinary objects bracket a particle and a firework. Their ids must still be consecutive,
// which shows that effects take nothing from the id counter.
TEST_F(ParticleTest, Particle_HasIdZeroAndUsesUpNoIds) {
    const Object* p_before = new Object;
    const Particle* p_particle = new Particle(1, 5, 255, 255, 255, 255);
    const Firework* p_firework = new Firework(1, 5, 255, 255, 255, 255);
    const Object* p_after = new Object;
    EXPECT_EQ(p_particle->getId(), 0);
    EXPECT_EQ(p_firework->getId(), 0);
    EXPECT_EQ(p_after->getId(), p_before->getId() + 1);
}

TEST_F(ParticleTest, Particle_IsDeletedOnTheStepItsLifetimeRunsOut) {
    // Lifetimes of zero and below behave like 1: the particle exists until the first step and is
    // gone after it. A lifetime of 4 survives three steps and goes on the fourth.
    const struct {
        int lifetime;
        int steps;
    } cases[] = {{1, 1}, {0, 1}, {-3, 1}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lifetime);
        // Each case relies on the one before having emptied the world, as the count of 1 below
        // takes in every particle.
        new Particle(1, c.lifetime, 255, 255, 255, 255);
        step(c.steps - 1);
        EXPECT_EQ(particles().size(), 1u);
        step();
        EXPECT_TRUE(particles().empty());
    }
}

TEST_F(ParticleTest, Particle_LeavingTheWorldIsDeleted) {
    // The long lifetime, and an update without a step event, leave the boundary as the only reason
    // for deletion: 79.4 + 2 = 81.4 lies beyond 80.
    Particle* p_particle = new Particle(1, 100, 255, 255, 255, 255);
    p_particle->setPosition(Vector(79.4f, 12));
    p_particle->setVelocity(Vector(2, 0));
    world.update();
    EXPECT_TRUE(particles().empty());
}

TEST_F(ParticleTest, Firework_LeavesTwoTrailParticlesPerStepAndLivesHalfAsLong) {
    Firework* p_firework = new Firework(6, 20, 128, 10, 20, 30);
    p_firework->setPosition(CENTRE);
    EXPECT_EQ(p_firework->getType(), "Firework");
    EXPECT_EQ(p_firework->getAcceleration(), Vector(0, 0.01f));

    step();
    // A firework loses 2 of its lifetime per step, so 20 becomes 18 and it lasts ten steps.
    EXPECT_EQ(p_firework->getLifetime(), 18);
    const std::vector<Particle*> trail = particles();
    ASSERT_EQ(trail.size(), 2u);
    for (const Particle* p_trail : trail) {
        EXPECT_EQ(p_trail->getLifetime(), 5);
        // The trail stays where the firework was, even though the world's update has run since. It
        // takes the firework's colour and half its size, but is fully opaque whatever the
        // firework's own opacity.
        EXPECT_EQ(p_trail->getPosition(), CENTRE);
        const Shape shape = p_trail->getShape();
        EXPECT_FLOAT_EQ(shape.getSize(), 3);
        EXPECT_EQ(shape.getOpacity(), 255);
        EXPECT_EQ(shape.getRed(), 10);
        EXPECT_EQ(shape.getGreen(), 20);
        EXPECT_EQ(shape.getBlue(), 30);
    }

    // Nine steps in all leave 20 - 18 = 2, so the firework is still there; the tenth brings it to
    // 0.
    step(8);
    ASSERT_EQ(particles("Firework").size(), 1u);
    step();
    EXPECT_TRUE(particles("Firework").empty());
    // Trail particles live 5 steps: those of the last 5 steps remain.
    EXPECT_EQ(particles().size(), 10u);
}

// The full form's arguments.
struct Burst {
    int count;
    int count_spread;
    Vector position;
    float position_spread;
    Vector direction;
    float direction_spread;
    float size;
    float size_spread;
    float speed;
    float speed_spread;
    int lifetime;
    int lifetime_spread;
    unsigned char opacity;
    // Signed, unlike the colour spread, so this one can be negative; the negative-spread test uses
    // that.
    signed char opacity_spread;
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    unsigned char color_spread;
    ParticleType type;
};

// Lets a test start from a ready burst and change only the fields it is about.
int add(const Burst& b) {
    return addParticles(b.count, b.count_spread, b.position, b.position_spread, b.direction,
                        b.direction_spread, b.size, b.size_spread, b.speed, b.speed_spread,
                        b.lifetime, b.lifetime_spread, b.opacity, b.opacity_spread, b.red, b.green,
                        b.blue, b.color_spread, b.type);
}

// A plain burst around CENTRE: no spreads, moving right.
Burst plainBurst(int count) {
    return {count, 0, CENTRE, 0, Vector(1, 0), 0,   2,   0, 0.5f,    0,
            10,    0, 255,    0, 255,          255, 255, 0, PARTICLE};
}

// The full form reports an unknown type with -1, whereas an unknown preset effect gives 0.
TEST_F(ParticleTest, AddParticles_UnknownTypeLogsAndCreatesNone) {
    Burst burst = plainBurst(5);
    burst.type = static_cast<ParticleType>(2);
    EXPECT_EQ(add(burst), -1);
    EXPECT_TRUE(log.contains("addParticles(): Type 2 not defined."));
    EXPECT_TRUE(world.getAllObjects(true).isEmpty());
}

TEST_F(ParticleTest, AddParticles_PlainBurstPlacesAndMovesEveryParticle) {
    EXPECT_EQ(add(plainBurst(7)), 0);
    const std::vector<Particle*> made = particles();
    ASSERT_EQ(made.size(), 7u);
    for (const Particle* p_particle : made) {
        EXPECT_EQ(p_particle->getPosition(), CENTRE);
        // The direction (1, 0) already has length 1, so the velocity is simply the speed of 0.5
        // along it.
        EXPECT_EQ(p_particle->getVelocity(), Vector(0.5f, 0));
        EXPECT_EQ(p_particle->getLifetime(), 10);
        EXPECT_FLOAT_EQ(p_particle->getShape().getSize(), 2);
    }
}

// A burst of nothing still counts as success.
TEST_F(ParticleTest, AddParticles_CountOfZeroOrLessCreatesNothing) {
    for (int count : {0, -5}) {
        EXPECT_EQ(add(plainBurst(count)), 0);
        EXPECT_TRUE(particles().empty());
    }
}

TEST_F(ParticleTest, AddParticles_ColourSpreadShiftsOnlyLitChannelsByOneOffset) {
    // A fixed seed makes the random draws, and so the check that some red value varied,
    // repeatable.
    std::srand(3);
    Burst burst = plainBurst(60);
    burst.color_spread = 100;
    // RED: green and blue stay off, red never passes 255.
    burst.red = 255;
    burst.green = 0;
    burst.blue = 0;
    ASSERT_EQ(add(burst), 0);
    bool varied = false;
    for (const Particle* p_particle : particles()) {
        const Shape shape = p_particle->getShape();
        // A spread of 100 gives offsets from -50 to 49, so red starts at 255 - 50 = 205 and
        // positive offsets are clamped to 255.
        EXPECT_GE(shape.getRed(), 205);
        EXPECT_EQ(shape.getGreen(), 0);
        EXPECT_EQ(shape.getBlue(), 0);
        varied = varied || shape.getRed() < 255;
    }
    EXPECT_TRUE(varied);

    // Away from the limits, every lit channel moves by the same offset.
    for (Object* p_o : world.getAllObjects())
        world.markForDelete(p_o);
    // Marking alone removes nothing. Without this update the 60 red particles would be measured
    // against the new base of 100 and fail.
    world.update();
    // With offsets of -50 to 49, red stays within 50..149 and blue within 150..249. Neither is
    // clamped, so the two offsets can be compared exactly.
    burst.red = 100;
    burst.blue = 200;
    ASSERT_EQ(add(burst), 0);
    for (const Particle* p_particle : particles()) {
        const Shape shape = p_particle->getShape();
        const int offset = shape.getRed() - 100;
        EXPECT_GE(offset, -50);
        EXPECT_LT(offset, 50);
        EXPECT_EQ(shape.getBlue() - 200, offset);
        EXPECT_EQ(shape.getGreen(), 0);
    }
}

// Colour channels are clamped but opacity is not: 250 with an offset of 10 is 260, which comes out
// as 4, nearly transparent.
TEST_F(ParticleTest, AddParticles_OpacityWrapsInEightBits) {
    std::srand(5);
    Burst burst = plainBurst(100);
    burst.opacity = 250;
    burst.opacity_spread = 100;
    ASSERT_EQ(add(burst), 0);
    bool wrapped = false;
    for (const Particle* p_particle : particles()) {
        const int opacity = p_particle->getShape().getOpacity();
        // 250 - 50 .. 250 + 49, taken modulo 256.
        EXPECT_TRUE(opacity >= 200 || opacity <= 43) << opacity;
        wrapped = wrapped || opacity <= 43;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(ParticleTest, AddParticles_NegativeSpreadsCountAsTheirSize) {
    std::srand(9);
    Burst burst = plainBurst(10);
    burst.count_spread = -4;    // 10 - 2 .. 10 + 1
    burst.lifetime_spread = -6; // 20 - 3 .. 20 + 2
    burst.lifetime = 20;
    burst.opacity = 100;
    burst.opacity_spread = -20; // 100 - 10 .. 100 + 9
    ASSERT_EQ(add(burst), 0);
    const std::vector<Particle*> made = particles();
    EXPECT_GE(made.size(), 8u);
    EXPECT_LE(made.size(), 11u);
    bool below = false;
    for (const Particle* p_particle : made) {
        EXPECT_GE(p_particle->getLifetime(), 17);
        EXPECT_LE(p_particle->getLifetime(), 22);
        const int opacity = p_particle->getShape().getOpacity();
        EXPECT_GE(opacity, 90);
        EXPECT_LE(opacity, 109);
        // Put into the formula of intDraw() with its sign, -20 would give offsets of 10 to 29 and
        // no opacity below 100. Seeing one below shows the sign was dropped first.
        below = below || opacity < 100;
    }
    EXPECT_TRUE(below);
}

// What a burst must come out as, worked out from the seed by drawing the
// random numbers in their documented order.
struct Expected {
    unsigned char opacity;
    int lifetime;
    float size;
    unsigned char red, green, blue;
    Vector velocity;
    Vector position;
};

// The lower end is included and the upper is not for even spreads: 4 gives -2..1, while 5 gives
// -2..2. A spread of zero must return before drawing, both to avoid a remainder by zero and to
// leave the random sequence untouched.
int intDraw(int spread) {
    return spread == 0 ? 0 : randomValue() % spread - spread / 2;
}

float realDraw(float spread) {
    return spread == 0 ? 0 : randomValue() / 32767.0f * spread - spread * 0.5f;
}

// A channel that is off stays off whatever the offset, which keeps pure colours pure; 255 + 10
// stops at 255.
unsigned char channel(unsigned char base, int offset) {
    if (base == 0) return 0;
    return static_cast<unsigned char>(std::min(255, std::max(0, base + offset)));
}

// Reseeds the global generator and leaves it just past the burst's last number, which the caller
// relies on. The order of the statements is the thing under test, so they cannot be rearranged
// freely.
std::vector<Expected> replay(const Burst& b, unsigned seed) {
    std::srand(seed);
    std::vector<Expected> burst;
    // Drawn once, before any particle.
    const int count = b.count + intDraw(b.count_spread);
    for (int i = 0; i < count; i++) {
        Expected e{};
        e.opacity = static_cast<unsigned char>(b.opacity + intDraw(b.opacity_spread));
        e.lifetime = b.lifetime + intDraw(b.lifetime_spread);
        e.size = b.size + realDraw(b.size_spread);
        // One draw serves all three channels.
        const int offset = intDraw(b.color_spread);
        e.red = channel(b.red, offset);
        e.green = channel(b.green, offset);
        e.blue = channel(b.blue, offset);
        Vector direction;
        if (b.direction.isZero()) {
            // A zero direction means a random one, takes four draws and ignores the direction
            // spread. Each draw has its own statement because C++ does not fix the order in which
            // operands and arguments are evaluated.
            const int x1 = randomValue();
            const int x2 = randomValue();
            const int y1 = randomValue();
            const int y2 = randomValue();
            direction = Vector((x1 - x2) / 32767.0f, (y1 - y2) / 32767.0f);
        } else {
            // Named first so that x is drawn before y; two draws inside one argument list could
            // happen in either order. The position below does the same.
            const float x = b.direction.getX() + realDraw(b.direction_spread);
            direction = Vector(x, b.direction.getY() + realDraw(b.direction_spread));
        }
        // Normalizing before scaling makes the speed the true length of the velocity, however long
        // the given direction was.
        direction.normalize();
        direction.scale(b.speed + realDraw(b.speed_spread));
        e.velocity = direction;
        const float x = b.position.getX() + realDraw(b.position_spread);
        e.position = Vector(x, b.position.getY() + realDraw(b.position_spread));
        burst.push_back(e);
    }
    return burst;
}

TEST_F(ParticleTest, AddParticles_DrawsItsRandomNumbersInTheDocumentedOrder) {
    const Burst bursts[] = {
        // Every spread in use.
        {6, 4, CENTRE, 3, Vector(1, 0.5f), 0.4f, 2, 1, 0.3f, 0.2f, 20, 6, 120, 40, 100, 150, 200,
         30, PARTICLE},
        // A random direction, and zero spreads that must draw nothing.
        {5, 0, CENTRE, 0, Vector(), 0, 3, 0, 0.2f, 0, 10, 0, 255, 0, 255, 0, 0, 60, FIREWORK},
    };
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.type);
        const std::vector<Expected> expected = replay(burst, 7);
        // Must follow replay() directly and come before the reseeding, or it would not be the
        // number after the burst.
        const int next = randomValue(); // the first number after the burst's
        std::srand(7);
        ASSERT_EQ(add(burst), 0);
        // The first burst's particles are still in the world during the second round; the
        // different type keeps them out. The comparison by index needs the world to list objects
        // in the order they were made.
        std::vector<Particle*> made = particles(burst.type == FIREWORK ? "Firework" : "Particle");
        ASSERT_EQ(made.size(), expected.size());
        for (size_t i = 0; i < made.size(); i++) {
            SCOPED_TRACE(i);
            const Shape shape = made[i]->getShape();
            EXPECT_EQ(shape.getOpacity(), expected[i].opacity);
            EXPECT_EQ(made[i]->getLifetime(), expected[i].lifetime);
            EXPECT_FLOAT_EQ(shape.getSize(), expected[i].size);
            EXPECT_EQ(shape.getRed(), expected[i].red);
            EXPECT_EQ(shape.getGreen(), expected[i].green);
            EXPECT_EQ(shape.getBlue(), expected[i].blue);
            // Normalizing and scaling can round differently in the last digits, so velocity gets a
            // small tolerance.
            EXPECT_NEAR(made[i]->getVelocity().getX(), expected[i].velocity.getX(), 1e-5);
            EXPECT_NEAR(made[i]->getVelocity().getY(), expected[i].velocity.getY(), 1e-5);
            EXPECT_FLOAT_EQ(made[i]->getPosition().getX(), expected[i].position.getX());
            EXPECT_FLOAT_EQ(made[i]->getPosition().getY(), expected[i].position.getY());
        }
        EXPECT_EQ(randomValue(), next) << "the burst drew more or fewer numbers";
    }
}

TEST_F(ParticleTest, SparkBurst_ScaleTwoYellow) {
    std::srand(42);
    ASSERT_EQ(addParticles(SPARK_BURST, CENTRE, 2, YELLOW), 0);
    const std::vector<Particle*> made = particles();
    // 100 give or take 20, sizes 3, lifetimes 30 give or take 15.
    EXPECT_GE(made.size(), 80u);
    // The upper bound is excluded because a spread of 40 gives -20..19, hence 80 to 119 particles.
    EXPECT_LT(made.size(), 120u);
    for (const Particle* p_particle : made) {
        const Shape shape = p_particle->getShape();
        EXPECT_FLOAT_EQ(shape.getSize(), 3);
        EXPECT_GE(p_particle->getLifetime(), 15);
        EXPECT_LT(p_particle->getLifetime(), 45);
        EXPECT_EQ(shape.getRed(), 255);
        EXPECT_EQ(shape.getGreen(), 255);
        EXPECT_EQ(shape.getBlue(), 0);
        EXPECT_EQ(p_particle->getPosition(), CENTRE);
        // 0.12 give or take 0.06 cells a step.
        EXPECT_GE(p_particle->getSpeed(), 0.06f - 1e-6f);
        EXPECT_LE(p_particle->getSpeed(), 0.18f + 1e-6f);
    }
}

TEST_F(ParticleTest, Presets_MakeTheirKindOfBurstAtScaleOne) {
    const struct {
        ParticleEffect effect;
        const char* type;
        // Both ends are included. Equal bounds mean the preset does not vary that value; the spark
        // burst's 40 to 59 is 50 with a spread of 20.
        size_t min_count, max_count;
        float min_size, max_size;
        int min_lifetime, max_lifetime;
    } cases[] = {
        {RISING_PLUME, "Particle", 20, 20, 5 / 1.5f - 0.075f, 5 / 1.5f + 0.075f, 18, 22},
        {SPARK_BURST, "Particle", 40, 59, 1.5f, 1.5f, 8, 22},
        {EXPANDING_RING, "Particle", 50, 50, 2.5f, 2.5f, 10, 10},
        {FIREWORK_SHOWER, "Firework", 2, 6, 2, 2, 10, 29},
    };
    std::srand(17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + std::to_string(c.effect));
        ASSERT_EQ(addParticles(c.effect, CENTRE, 1, CUSTOM), 0);
        const std::vector<Particle*> made = particles(c.type);
        EXPECT_GE(made.size(), c.min_count);
        EXPECT_LE(made.size(), c.max_count);
        for (Particle* p_particle : made) {
            EXPECT_GE(p_particle->getShape().getSize(), c.min_size - 1e-5f);
            EXPECT_LE(p_particle->getShape().getSize(), c.max_size + 1e-5f);
            EXPECT_GE(p_particle->getLifetime(), c.min_lifetime);
            EXPECT_LE(p_particle->getLifetime(), c.max_lifetime);
            // Three of the four presets make type "Particle", so each case has to clear its own
            // before the next is counted.
            world.markForDelete(p_particle);
        }
        world.update();
    }
}

// At scale 2 the speed is (0.5 + 1) * 0.08 = 0.12 for the whole ring, so its particles stay level
// as they move out.
TEST_F(ParticleTest, ExpandingRing_MovesEveryParticleAtOneSpeed) {
    ASSERT_EQ(addParticles(EXPANDING_RING, CENTRE, 2, CUSTOM), 0);
    for (const Particle* p_particle : particles())
        EXPECT_NEAR(p_particle->getSpeed(), (0.25f * 2 + 1) * 0.08f, 1e-6);
}

// BLACK is a real colour and replaces the preset's with zeros. CUSTOM and an unknown value both
// keep the preset's own.
TEST_F(ParticleTest, Presets_ColourArgumentReplacesOrKeepsThePresetColour) {
    const struct {
        Color color;
        unsigned char red, green, blue;
    } cases[] = {
        {GREEN, 0, 255, 0},
        {BLACK, 0, 0, 0},
        {CUSTOM, 255, 20, 147},
        {static_cast<Color>(9), 255, 20, 147},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        // The ring has 50 particles at scale 1, so 0.1 leaves 5.
        ASSERT_EQ(addParticles(EXPANDING_RING, CENTRE, 0.1f, c.color), 0);
        const std::vector<Particle*> made = particles();
        ASSERT_EQ(made.size(), 5u);
        for (Particle* p_particle : made) {
            const Shape shape = p_particle->getShape();
            EXPECT_EQ(shape.getRed(), c.red);
            EXPECT_EQ(shape.getGreen(), c.green);
            EXPECT_EQ(shape.getBlue(), c.blue);
            world.markForDelete(p_particle);
        }
        world.update();
    }
    // The colour is looked up once per burst: five particles, one message.
    EXPECT_EQ(log.count("colorToRGB(): Color 9 not supported."), 1);
}

TEST_F(ParticleTest, Presets_UnknownEffectCreatesNothing) {
    EXPECT_EQ(addParticles(static_cast<ParticleEffect>(7), CENTRE, 2, RED), 0);
    EXPECT_TRUE(world.getAllObjects(true).isEmpty());
}

} // namespace
} // namespace zv
