// Shapes without a window: their geometry, defaults and setters, and what
// objects do with them. Pixels on a real window are checked in tests/window.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogManager.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/Shape.h"
#include "engine/text/Config.h"
#include "engine/world/Object.h"
#include "engine/world/WorldManager.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

const std::string NO_WINDOW = "Shape::draw(): DisplayManager window not defined.";

// A headless display (so cells have a size) and a running world.
class ShapeTest : public ::testing::Test {
  protected:
    void SetUp() override { startDisplay(""); }
    void TearDown() override {
        world.shutDown();
        display.shutDown();
        Config::getInstance().reset();
    }

    void startDisplay(const std::string& settings) {
        if (display.isStarted()) display.shutDown();
        if (world.isStarted()) world.shutDown();
        Config::getInstance().reset();
        Config::getInstance().loadConfig("headless:true," + settings);
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_EQ(world.startUp(), 0);
    }

    test::LogCapture log{5};
    DisplayManager& display = DisplayManager::getInstance();
    WorldManager& world = WorldManager::getInstance();
};

TEST(ShapeGeometryTest, CirclePoints_OnePerPixelOfSizeFromThreeToTen) {
    const struct {
        float size;
        std::size_t points;
    } cases[] = {
        {0, 3}, {2, 3}, {3, 3}, {7.9f, 7}, {10, 10}, {24, 10}, {-4, 3}, {NAN, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shapeGeometry(CIRCLE, c.size, 2, Vector()).point_count, c.points)
            << "size " << c.size;
}

TEST(ShapeGeometryTest, EachType_PlacesAndTurnsTheCircleShape) {
    const Vector pixel(100, 200);
    const struct {
        ShapeType type;
        std::size_t points;
        float radius;
        float rotation;
        Vector origin;
    } cases[] = {
        {CIRCLE, 10, 24, 0, Vector(88, 188)},
        // Radius size / font scale, turned 45 degrees about its top-left.
        {SQUARE, 4, 12, 45, Vector(112, 200 - 24 / 1.75f)},
        {TRIANGLE, 3, 12, 0, Vector(88, 188)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const ShapeGeometry geometry = shapeGeometry(c.type, 24, 2, pixel);
        EXPECT_EQ(geometry.point_count, c.points);
        EXPECT_FLOAT_EQ(geometry.radius, c.radius);
        // Every type sets its rotation, so a square's never carries over.
        EXPECT_FLOAT_EQ(geometry.rotation, c.rotation);
        EXPECT_FLOAT_EQ(geometry.origin.getX(), c.origin.getX());
        EXPECT_FLOAT_EQ(geometry.origin.getY(), c.origin.getY());
    }
}

TEST_F(ShapeTest, NewShape_IsAWhiteCircleSizedByTheCell) {
    const struct {
        const char* settings;
        float size;
    } cases[] = {
        {"", 24},              // 2 x 12.8 truncated to 12
        {"font_scale:1,", 12}, // 1 x 12
        // Cells of 8 x 32 pixels: the narrower side counts.
        {"window_horizontal_pixels:800,window_horizontal_chars:100,", 16},
        // Cells of 12.8 x 7.5 pixels: truncated to 7.
        {"window_vertical_pixels:180,", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        startDisplay(c.settings);
        const Shape shape;
        EXPECT_FLOAT_EQ(shape.getSize(), c.size);
        EXPECT_EQ(shape.getType(), CIRCLE);
        EXPECT_EQ(shape.getColor(), WHITE);
        EXPECT_EQ(shape.getOpacity(), 255);
    }
}

TEST_F(ShapeTest, SetType_UnknownValuesAreLoggedAndIgnored) {
    Shape shape;
    shape.setType(SQUARE);
    for (int bad : {3, -2, 100}) {
        shape.setType(bad);
        EXPECT_TRUE(log.contains("Shape::setType(): Unknown shape type " + std::to_string(bad) +
                                 ". Ignoring."));
        EXPECT_EQ(shape.getType(), SQUARE);
    }
    shape.setType(UNDEFINED_SHAPE);
    EXPECT_EQ(shape.getType(), UNDEFINED_SHAPE);
}

TEST_F(ShapeTest, SetColor_BytesMakeItCustom) {
    Shape shape;
    shape.setColor(10, 20, 30);
    EXPECT_EQ(shape.getColor(), CUSTOM);
    EXPECT_EQ(shape.getRed(), 10);
    EXPECT_EQ(shape.getGreen(), 20);
    EXPECT_EQ(shape.getBlue(), 30);
    shape.setColor(RED);
    EXPECT_EQ(shape.getColor(), RED);
}

TEST_F(ShapeTest, Draw_Headless_OnlyLogs) {
    LogManager::getInstance().setLogLevel(30); // nothing else may be written
    const size_t written = log.messages().size();
    Shape shape;
    shape.setColor(RED);
    EXPECT_EQ(shape.draw(Vector(5, 5)), -1);
    const std::vector<std::string> messages = log.messages();
    ASSERT_EQ(messages.size(), written + 1);
    EXPECT_EQ(messages.back(), NO_WINDOW);
    // The colour's bytes are filled in only by a real draw.
    EXPECT_EQ(shape.getGreen(), 255);
}

// An object whose modified flags a test can lower.
class Plain : public Object {
  public:
    void clearModified() {
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
            setModified(static_cast<ObjectAttribute>(i), false);
    }
};

TEST_F(ShapeTest, Object_HasNoShapeAndDrawsNone) {
    Object* p_o = new Object;
    EXPECT_EQ(p_o->getShape().getType(), UNDEFINED_SHAPE);
    log.clear();
    EXPECT_EQ(p_o->draw(), 0);
    EXPECT_FALSE(log.contains(NO_WINDOW));
}

TEST_F(ShapeTest, Object_SetShapeRaisesItsFlagAndDrawsIt) {
    Plain* p_o = new Plain;
    p_o->clearModified();
    Shape shape;
    shape.setType(TRIANGLE);
    shape.setSize(5);
    p_o->setShape(shape);
    EXPECT_TRUE(p_o->isModified(ObjectAttribute::SHAPE));
    EXPECT_EQ(p_o->getShape().getType(), TRIANGLE);
    EXPECT_EQ(p_o->getShape().getSize(), 5);

    log.clear();
    // The animation's result (no sprite: 0), not the shape's.
    EXPECT_EQ(p_o->draw(), 0);
    EXPECT_EQ(log.count(NO_WINDOW), 1);
}

} // namespace
} // namespace zv
