/*
 * Turns the X screen into an array of RGB bytes by running ImageMagick commands, and measures the
 * pixels in it that a predicate accepts. The constructor grabs a PNG, then read() takes it back as
 * a binary PPM through a pipe. When the grab or the read fails the array stays empty, which is
 * what valid() reports; at() and findInk() are meant for a valid picture.
 */
#include "support/Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/display/DisplayManager.h"

namespace zv::test {

void Ink::add(int x, int y) {
    // The first pixel sets all four sides, because the box starts inside out: after add(5, 7) it
    // is x 5..5, y 7..7.
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    pixels++;
}

bool Ink::operator==(const Ink& other) const {
    return left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom && pixels == other.pixels;
}

std::ostream& operator<<(std::ostream& out, const Ink& ink) {
    return out << ink.pixels << " pixels in x " << ink.left << ".." << ink.right << ", y "
               << ink.top << ".." << ink.bottom;
}

PixelTest exactly(sf::Color color) {
    return [color](sf::Color pixel) { return pixel == color; };
}

Screenshot::Screenshot(const std::string& name, const sf::Window& window)
    : window_area(window.getPosition(), sf::Vector2i(window.getSize())) {
    // Grabbed under a name of this process's own first: other runs of the
    // suite may be grabbing the same picture at the same time.
    const std::string stem = "/tmp/zv-window-" + name;
    const std::string own_png = stem + "-" + std::to_string(getpid()) + ".png";
    if (std::system(("import -window root " + own_png).c_str()) != 0) return;
    read("convert " + own_png + " -depth 8 ppm:-");
    // Within one directory rename() replaces the target in a single step, so parallel runs leave
    // one whole picture, the last one renamed.
    std::rename(own_png.c_str(), (stem + ".png").c_str());
}

// Reads a binary PPM from the command's output.
void Screenshot::read(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return;
    int max_value = 0;
    // fgetc() takes the single whitespace byte between header and pixels. A blank at the end of
    // the format would also swallow pixel bytes that look like whitespace.
    if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &max_value) == 3 && max_value == 255 &&
        std::fgetc(pipe) != EOF) {
        rgb.resize(static_cast<size_t>(width) * height * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), pipe) != rgb.size()) rgb.clear();
    }
    pclose(pipe);
}

sf::Color Screenshot::at(int x, int y) const {
    x += window_area.left;
    y += window_area.top;
    if (x < 0 || y < 0 || x >= width || y >= height) return sf::Color::Transparent;
    // Rows follow each other without padding, three bytes a pixel: with width 80, pixel (2, 1)
    // starts at (1 * 80 + 2) * 3 = 246.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return sf::Color(rgb[i], rgb[i + 1], rgb[i + 2]);
}

Ink Screenshot::findInk(const PixelTest& is_ink) const {
    return findInk(is_ink, sf::IntRect(0, 0, window_area.width, window_area.height));
}

Ink Screenshot::findInk(const PixelTest& is_ink, const sf::IntRect& area) const {
    Ink ink;
    for (int y = area.top; y < area.top + area.height; y++) {
        for (int x = area.left; x < area.left + area.width; x++) {
            if (is_ink(at(x, y))) ink.add(x, y);
        }
    }
    return ink;
}

Screenshot showFrame() {
    return showFrame(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

Screenshot showFrame(const std::string& name) {
    DisplayManager& display = DisplayManager::getInstance();
    EXPECT_EQ(display.swapBuffers(), 0);
    Screenshot shot(name, *display.getWindow());
    EXPECT_TRUE(shot.valid());
    return shot;
}

} // namespace zv::test
