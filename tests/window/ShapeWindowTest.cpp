// Shapes on a real window, read back from a screenshot of the X screen.
// Runs under xvfb-run (see tests/CMakeLists.txt).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/display/DisplayManager.h"
#include "engine/display/Shape.h"
#include "engine/text/Config.h"
#include "support/LogCapture.h"

namespace zv {
namespace {

// The X screen as 8-bit RGB, grabbed with ImageMagick's import. The picture
// is kept as /tmp/zv-shape-<name>.png for a person to look at.
class ScreenGrab {
  public:
    explicit ScreenGrab(const std::string& name) {
        const std::string png = "/tmp/zv-shape-" + name + "-" + std::to_string(getpid()) + ".png";
        if (std::system(("import -window root " + png).c_str()) != 0) return;
        std::FILE* pipe = popen(("convert " + png + " -depth 8 ppm:-").c_str(), "r");
        if (!pipe) return;
        int max_value = 0;
        if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &max_value) == 3 &&
            max_value == 255 && std::fgetc(pipe) != EOF) {
            rgb.resize(static_cast<size_t>(width) * height * 3);
            if (std::fread(rgb.data(), 1, rgb.size(), pipe) != rgb.size()) rgb.clear();
        }
        pclose(pipe);
        std::rename(png.c_str(), ("/tmp/zv-shape-" + name + ".png").c_str());
    }

    bool valid() const { return !rgb.empty(); }

    sf::Color at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return sf::Color::Transparent;
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return sf::Color(rgb[i], rgb[i + 1], rgb[i + 2]);
    }

  private:
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Where the pixels of one colour lie within a window area.
struct Ink {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    int pixels = 0;
};

class ShapeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::getInstance().reset();
        ASSERT_EQ(display.startUp(), 0);
        ASSERT_NE(display.getWindow(), nullptr);
    }
    void TearDown() override {
        display.shutDown();
        Config::getInstance().reset();
    }

    // Shows what was drawn and finds one colour's pixels in the window.
    Ink showAndFind(sf::Color color) {
        EXPECT_EQ(display.swapBuffers(), 0);
        const ScreenGrab grab(::testing::UnitTest::GetInstance()->current_test_info()->name());
        EXPECT_TRUE(grab.valid());
        const sf::Vector2i origin = display.getWindow()->getPosition();
        Ink ink;
        for (int y = 0; y < display.getVerticalPixels(); y++) {
            for (int x = 0; x < display.getHorizontalPixels(); x++) {
                if (grab.at(origin.x + x, origin.y + y) != color) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.pixels++;
            }
        }
        return ink;
    }

    DisplayManager& display = DisplayManager::getInstance();
    test::LogCapture log;
};

TEST_F(ShapeWindowTest, RedCircleAfterASquare_ShowsUnturnedWhereItsGeometrySays) {
    // A square first: its 45-degree turn must not carry over to the circle.
    Shape square;
    square.setType(SQUARE);
    square.setColor(GREEN);
    ASSERT_EQ(square.draw(Vector(10, 5)), 0);

    Shape circle;
    circle.setColor(RED);
    ASSERT_EQ(circle.draw(Vector(40, 12)), 0);
    // The named colour's bytes now live in the shape.
    EXPECT_EQ(circle.getRed(), 255);
    EXPECT_EQ(circle.getGreen(), 0);
    EXPECT_EQ(circle.getBlue(), 0);

    // Size 24 at pixel (512, 384): a decagon of radius 24 whose local
    // top-left corner is at (500, 372), pointing upwards.
    const Ink ink = showAndFind(sf::Color::Red);
    EXPECT_GT(ink.pixels, 1500);
    EXPECT_NEAR(ink.top, 372, 1);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 524, 1.5);
    EXPECT_NEAR(ink.right - ink.left, 2 * 24 * 0.951, 2); // 2 r cos 18 degrees
    EXPECT_LE(ink.bottom, 372 + 48);
}

TEST_F(ShapeWindowTest, CustomColourAndOpacity_AreDrawnAsGiven) {
    Shape shape;
    shape.setColor(10, 200, 30);
    ASSERT_EQ(shape.draw(Vector(20, 6)), 0);
    EXPECT_EQ(shape.getColor(), CUSTOM);
    EXPECT_EQ(shape.getGreen(), 200);
    EXPECT_GT(showAndFind(sf::Color(10, 200, 30)).pixels, 1500);

    // Half transparent over the black background: half the brightness.
    shape.setOpacity(128);
    shape.setColor(0, 200, 0);
    ASSERT_EQ(shape.draw(Vector(20, 6)), 0);
    EXPECT_GT(showAndFind(sf::Color(0, 100, 0)).pixels, 1500);
}

} // namespace
} // namespace zv
