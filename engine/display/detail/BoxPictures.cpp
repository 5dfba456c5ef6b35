#include "engine/display/detail/BoxPictures.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr char32_t FIRST_BOX = 0x2500;
constexpr char32_t LAST_BLOCK = 0x259F;
constexpr unsigned int CODES = LAST_BLOCK - FIRST_BOX + 1;
// Cells of a fractional size come in a few whole sizes: a pixel wider or
// taller here and there.
constexpr unsigned int SIZES_PER_CODE = 4;
constexpr unsigned int STRIP_WIDTH = 1024;
// A transparent pixel around each picture, so that filtering at its edges
// blends with nothing.
constexpr unsigned int PADDING = 1;
// What a quad costs Mesa's software rasteriser, as many pixels painted
// (measured with bench/draw_grid): eight thin pieces cost more than one
// quad over the whole cell, one line is cheaper as itself.
constexpr float QUAD_PIXELS = 170;

float edge(sf::Vector2f a, sf::Vector2f b, sf::Vector2f p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool inTriangle(sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, sf::Vector2f p) {
    const float e0 = edge(a, b, p);
    const float e1 = edge(b, c, p);
    const float e2 = edge(c, a, p);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// As the batch draws a piece: two triangles, the first three corners and
// the last three.
bool covers(const CellPiece& piece, sf::Vector2f p) {
    const sf::Vector2f* c = piece.corners;
    return inTriangle(c[0], c[1], c[2], p) || inTriangle(c[2], c[1], c[3], p);
}

float areaOf(const CellPiece& piece) {
    const sf::Vector2f* c = piece.corners;
    return (std::abs(edge(c[0], c[1], c[2])) + std::abs(edge(c[2], c[1], c[3]))) / 2;
}

} // namespace

void BoxPictures::open(sf::Vector2u cell_size, int line_width) {
    line = line_width;
    slot = sf::Vector2u(cell_size.x + 2 * PADDING, cell_size.y + 2 * PADDING);
    slots_per_row = std::max(1u, STRIP_WIDTH / slot.x);
    const unsigned int rows = (CODES * SIZES_PER_CODE + slots_per_row - 1) / slots_per_row;
    strip.create(slots_per_row * slot.x, rows * slot.y, sf::Color(255, 255, 255, 0));
    slots_used = 0;
    entries.assign(CODES * SIZES_PER_CODE, Sized());
    changed = true;
}

bool BoxPictures::takeChanged() {
    const bool was = changed;
    changed = false;
    return was;
}

int BoxPictures::find(char32_t code, const PixelCell& cell, CellPiece* out, CellPicture& picture) {
    const Sized* entry = sized(code, cell.right - cell.left, cell.bottom - cell.top);
    if (!entry || entry->as_pieces) return boxPieces(code, cell, line, out);
    picture.area =
        sf::FloatRect(static_cast<float>(cell.left + entry->ink.left),
                      static_cast<float>(cell.top + entry->ink.top),
                      static_cast<float>(entry->ink.width), static_cast<float>(entry->ink.height));
    picture.strip_area = entry->strip_area;
    return 0;
}

// The entry of a code point in a cell size, worked out the first time;
// null when the code point has met too many sizes already.
const BoxPictures::Sized* BoxPictures::sized(char32_t code, int width, int height) {
    if (code < FIRST_BOX || code > LAST_BLOCK || entries.empty()) return nullptr;
    Sized* sizes = &entries[(code - FIRST_BOX) * SIZES_PER_CODE];
    for (unsigned int i = 0; i < SIZES_PER_CODE; i++) {
        Sized& entry = sizes[i];
        if (entry.width == width && entry.height == height) return &entry;
        if (entry.width != 0) continue;
        entry.width = width;
        entry.height = height;
        workOut(code, entry);
        return &entry;
    }
    return nullptr;
}

// A picture where it costs the rasteriser less than the pieces do, and
// where it fits a slot.
void BoxPictures::workOut(char32_t code, Sized& entry) {
    entry.as_pieces = true;
    if (entry.width + 2 * PADDING > slot.x || entry.height + 2 * PADDING > slot.y) return;
    CellPiece pieces[MAX_CELL_PIECES];
    const int count = boxPieces(code, PixelCell{0, 0, entry.width, entry.height}, line, pieces);
    float pieces_area = 0;
    for (int i = 0; i < count; i++)
        pieces_area += areaOf(pieces[i]);

    const sf::Vector2u at(slots_used % slots_per_row * slot.x, slots_used / slots_per_row * slot.y);
    const sf::IntRect ink = paint(pieces, count, entry.width, entry.height, at);
    const float picture_cost = QUAD_PIXELS + static_cast<float>(ink.width * ink.height);
    if (count * QUAD_PIXELS + pieces_area <= picture_cost) {
        // The slot stays free for the next picture.
        paint(nullptr, 0, entry.width, entry.height, at);
        return;
    }
    entry.as_pieces = false;
    entry.ink = ink;
    entry.strip_area = sf::FloatRect(static_cast<float>(at.x + PADDING + ink.left),
                                     static_cast<float>(at.y + PADDING + ink.top),
                                     static_cast<float>(ink.width), static_cast<float>(ink.height));
    slots_used++;
    changed = true;
}

// Paints the pieces into the slot at a corner of the strip as the
// rasteriser fills them (the pixels whose centres they cover, overlaps
// the strongest of their colours); returns the box of the pixels painted.
sf::IntRect BoxPictures::paint(const CellPiece* pieces, int count, int width, int height,
                               sf::Vector2u at) {
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const sf::Vector2f centre(x + 0.5f, y + 0.5f);
            sf::Uint8 alpha = 0;
            for (int i = 0; i < count; i++)
                if (covers(pieces[i], centre)) alpha = std::max(alpha, pieces[i].alpha);
            strip.setPixel(at.x + PADDING + x, at.y + PADDING + y, sf::Color(255, 255, 255, alpha));
            if (alpha == 0) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (left >= right) return sf::IntRect();
    return sf::IntRect(left, top, right - left, bottom - top);
}

} // namespace zv
