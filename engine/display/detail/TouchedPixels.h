#pragma once
/// \class zv::TouchedPixels
/// Which window pixels may hold something other than the clear colour since
/// the window was last cleared: one bit per pixel, set for every pixel a
/// drawing may have reached. A drawing reaches the pixels whose centres lie
/// inside its area, as the rasteriser fills them. Lets the display skip
/// filling a cell with the clear colour where that cannot change a pixel.
/// Areas are in window pixels; whatever lies outside the window is ignored.

#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

namespace zv {

class TouchedPixels {
  public:
    /// Forgets everything and takes the window's size in pixels.
    void resize(int width, int height);

    /// Records that the pixels the area reaches may have been drawn on.
    void mark(const sf::FloatRect& area);
    /// Whether any pixel the area reaches may have been drawn on.
    bool anyUnder(const sf::FloatRect& area) const;
    /// Called after the window is cleared: no pixel is drawn on any longer.
    void clear();

  private:
    // The pixels [first, last) along one axis.
    struct Span {
        int first;
        int last;
    };
    static Span span(float from, float to, int size);

    int width = 0;
    int height = 0;
    int words_per_row = 0;
    std::vector<std::uint64_t> bits;
    // The rows [0, dirty_rows) hold set bits: only those need clearing.
    int dirty_rows = 0;
};

} // namespace zv
