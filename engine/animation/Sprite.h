#pragma once
/// \class zv::Sprite
/// A numbered sequence of frames of one size and colour, with a transparent
/// character and a slowdown (game-loop steps each frame stays on screen).
/// The ResourceManager owns every sprite; animations only point to them.

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Frame.h"
#include "engine/core/Vector.h"
#include "engine/display/Color.h"

namespace zv {

/// The most frame slots a sprite takes. Far more than any sprite file holds;
/// a larger count is refused like a failed allocation, since the engine
/// neither throws nor catches (an absurd count from a file must not abort).
constexpr int MAX_SPRITE_FRAMES = 10000;

class Sprite {
  public:
    /// Makes max_frames empty frame slots. A count below 0 or above
    /// MAX_SPRITE_FRAMES is logged and leaves no slots.
    explicit Sprite(int max_frames);

    int getWidth() const { return width; }
    void setWidth(int new_width) { width = new_width; }
    int getHeight() const { return height; }
    void setHeight(int new_height) { height = new_height; }
    /// Frames added so far.
    int getFrameCount() const { return frame_count; }
    /// CUSTOM when the sprite has a colour of its own, getCustomColor().
    Color getColor() const { return color; }
    void setColor(Color new_color) { color = new_color; }
    /// Draws the sprite in these red, green and blue bytes: the colour
    /// becomes CUSTOM.
    void setCustomColor(sf::Color rgb);
    /// The bytes of a CUSTOM colour; white until one is set.
    sf::Color getCustomColor() const { return custom_color; }
    /// Steps each frame stays on screen.
    int getSlowdown() const { return slowdown; }
    void setSlowdown(int new_slowdown) { slowdown = new_slowdown; }
    /// The character (a code point) left undrawn, so what is behind shows;
    /// 0: none.
    char32_t getTransparency() const { return transparency; }
    void setTransparency(char32_t new_transparency) { transparency = new_transparency; }
    /// The label the resource manager finds the sprite by.
    std::string getLabel() const { return label; }
    void setLabel(std::string new_label) { label = std::move(new_label); }

    /// Stores the frame in the next free slot; -1 when every slot is taken.
    int addFrame(Frame new_frame);
    /// A copy of the frame, or the empty frame when out of range.
    Frame getFrame(int frame_number) const;
    /// Draws the frame in the sprite's colour, custom or not; out of range
    /// draws nothing.
    int draw(int frame_number, Vector position, char32_t transparency) const;

  private:
    // The frame, or the empty frame when out of range; no copy.
    const Frame& frameAt(int frame_number) const;

    int width = 0;
    int height = 0;
    int max_frame_count = 0;
    int frame_count = 0;
    Color color = WHITE;
    sf::Color custom_color = sf::Color::White;
    int slowdown = 1;
    char32_t transparency = 0;
    std::vector<Frame> frames;
    std::string label = "[Undefined]";
};

} // namespace zv
