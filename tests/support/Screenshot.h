#pragma once
// What a real-window test drew, read back from a picture of the X screen
// (Xvfb under the tests), and where the pixels of a colour lie in it.
// Positions are window pixels: (0, 0) is the window's top-left corner.

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Window/Window.hpp>

namespace zv::test {

// The bounding box and count of the pixels that passed a test.
struct Ink {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    int pixels = 0;

    void add(int x, int y);
    bool operator==(const Ink& other) const;
};

std::ostream& operator<<(std::ostream& out, const Ink& ink);

// Whether a pixel counts as ink.
using PixelTest = std::function<bool(sf::Color)>;
PixelTest exactly(sf::Color color);

// The X screen as 8-bit RGB, seen from one window.
class Screenshot {
  public:
    // Grabs the whole screen with ImageMagick's import. The picture stays as
    // /tmp/zv-window-<name>.png for a person to look at.
    Screenshot(const std::string& name, const sf::Window& window);

    bool valid() const { return !rgb.empty(); }
    // Transparent outside the screen.
    sf::Color at(int x, int y) const;

    // The ink in the whole window, or in an area of it.
    Ink findInk(const PixelTest& is_ink) const;
    Ink findInk(const PixelTest& is_ink, const sf::IntRect& area) const;

  private:
    void read(const std::string& command);

    sf::IntRect window_area; // in screen pixels
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Shows the frame the display manager has drawn and takes its picture,
// named after the running test unless a name is given.
Screenshot showFrame();
Screenshot showFrame(const std::string& name);

} // namespace zv::test
