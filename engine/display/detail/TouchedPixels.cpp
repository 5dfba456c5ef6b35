#include "engine/display/detail/TouchedPixels.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int BITS = 64;

// How far a fill's edge may be from a pixel centre and still be counted as
// reaching it: the rasteriser snaps vertices to a sub-pixel grid, so an
// edge a hair outside a centre may land on it.
constexpr float EDGE_SLACK = 1.0f / 64;

// The bits [first, last) of one word, first < last <= 64 relative to it.
std::uint64_t bitRange(int first, int last) {
    const std::uint64_t upper = last >= BITS ? ~std::uint64_t(0) : (std::uint64_t(1) << last) - 1;
    return upper & ~((std::uint64_t(1) << first) - 1);
}

// The pixels [first, last) of an axis of the given size whose centres lie
// in the interval, as a fill paints them, give or take the slack.
int firstPixel(float from) {
    return static_cast<int>(std::ceil(from - 0.5f - EDGE_SLACK));
}
int endPixel(float to) {
    return static_cast<int>(std::ceil(to - 0.5f + EDGE_SLACK));
}

} // namespace

void TouchedPixels::resize(int new_width, int new_height) {
    width = std::max(new_width, 0);
    height = std::max(new_height, 0);
    words_per_row = (width + BITS - 1) / BITS;
    bits.assign(static_cast<size_t>(words_per_row) * height, 0);
    dirty_rows = 0;
}

TouchedPixels::Span TouchedPixels::span(float from, float to, int size) {
    // Clamped as floats first: a huge or NaN coordinate must not reach the
    // conversion (NaN compares false, so max and min give the bound).
    const float end = static_cast<float>(size);
    from = std::max(-1.0f, std::min(from, end + 1));
    to = std::max(-1.0f, std::min(to, end + 1));
    return {std::max(firstPixel(from), 0), std::min(endPixel(to), size)};
}

void TouchedPixels::mark(const sf::FloatRect& area) {
    const Span x = span(area.left, area.left + area.width, width);
    const Span y = span(area.top, area.top + area.height, height);
    if (x.first >= x.last || y.first >= y.last) return;
    dirty_rows = std::max(dirty_rows, y.last);
    const int first_word = x.first / BITS;
    const int last_word = (x.last - 1) / BITS;
    for (int row = y.first; row < y.last; row++) {
        std::uint64_t* line = &bits[static_cast<size_t>(row) * words_per_row];
        for (int word = first_word; word <= last_word; word++) {
            const int from = std::max(x.first - word * BITS, 0);
            const int to = std::min(x.last - word * BITS, BITS);
            line[word] |= bitRange(from, to);
        }
    }
}

bool TouchedPixels::anyUnder(const sf::FloatRect& area) const {
    const Span x = span(area.left, area.left + area.width, width);
    const Span y = span(area.top, area.top + area.height, height);
    if (x.first >= x.last || y.first >= y.last) return false;
    const int first_word = x.first / BITS;
    const int last_word = (x.last - 1) / BITS;
    for (int row = y.first; row < std::min(y.last, dirty_rows); row++) {
        const std::uint64_t* line = &bits[static_cast<size_t>(row) * words_per_row];
        for (int word = first_word; word <= last_word; word++) {
            const int from = std::max(x.first - word * BITS, 0);
            const int to = std::min(x.last - word * BITS, BITS);
            if (line[word] & bitRange(from, to)) return true;
        }
    }
    return false;
}

void TouchedPixels::clear() {
    std::fill(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(dirty_rows) * words_per_row,
              0);
    dirty_rows = 0;
}

} // namespace zv
