#include "engine/display/detail/FontGlyphs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LogManager.h"

namespace zv {

namespace {

// The glyphs fitted to the cells: the printable ASCII ones, which every
// game draws.
constexpr char32_t FIRST_FITTED = '!';
constexpr char32_t LAST_FITTED = '~';

// Where a glyph lands, in window pixels, and where it lies in the font's
// texture, in texture pixels.
struct GlyphQuad {
    sf::FloatRect area;
    sf::FloatRect texture_area;
};

// The quad sf::Text draws for a lone glyph at a text origin, narrowed by
// scale about that origin: the glyph's box one pixel larger on every side,
// so that filtering blends its edges with the transparent texture pixels
// around it. The baseline lies one character size below the origin.
GlyphQuad glyphQuad(const sf::Glyph& glyph, float scale, unsigned int character_size) {
    constexpr float PADDING = 1;
    const float left = glyph.bounds.left - PADDING;
    const float width = glyph.bounds.width + 2 * PADDING;
    const float top = static_cast<float>(character_size) + (glyph.bounds.top - PADDING);
    const float height = glyph.bounds.height + 2 * PADDING;
    const sf::IntRect& texture = glyph.textureRect;
    return {sf::FloatRect(scale * left, top, scale * width, height),
            sf::FloatRect(texture.left - PADDING, texture.top - PADDING,
                          texture.width + 2 * PADDING, texture.height + 2 * PADDING)};
}

sf::FloatRect unite(const sf::FloatRect& a, const sf::FloatRect& b) {
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return sf::FloatRect(left, top, right - left, bottom - top);
}

} // namespace

int FontGlyphs::open(const std::string& font_file, unsigned int size, sf::Vector2f cell_size) {
    file = font_file;
    character_size = size;
    if (!font.loadFromFile(file) || !coverage.open(file)) {
        LogManager::getInstance().writeLog(
            "DisplayManager::startUp(): Unable to load font from file '%s'.", file.c_str());
        return -1;
    }
    // Render every printable glyph now: one first met mid-game would stall
    // its frame while the font rasterises it and updates its texture.
    for (char32_t code = ' '; code <= '~'; code++)
        font.getGlyph(code, character_size, true);
    fitGlyphs(cell_size);
    return 0;
}

// A glyph is made to fit the part of its cell that only its own background
// covers, one cell in size from (-1/10, 1/5) of a cell. Glyphs too wide are
// narrowed, keeping a pixel to spare for rounding the origin, and centred;
// none is made taller or shorter. Vertically they sit as high as that part
// allows: the bottom row's background reaches past the window's edge, its
// glyphs had better not.
void FontGlyphs::fitGlyphs(sf::Vector2f cell_size) {
    sf::FloatRect glyphs =
        glyphQuad(font.getGlyph(FIRST_FITTED, character_size, true), 1, character_size).area;
    for (char32_t code = FIRST_FITTED + 1; code <= LAST_FITTED; code++)
        glyphs = unite(
            glyphs, glyphQuad(font.getGlyph(code, character_size, true), 1, character_size).area);

    // A whole number of 256ths: a glyph's corners, whole pixels times the
    // scale, are then exact in floating point wherever they are computed,
    // so the batch and sf::Text put them on the very same spot.
    const float scale = std::min(1.0f, std::max(cell_size.x - 1, 1.0f) / glyphs.width);
    glyph_scale = std::max(std::floor(scale * 256), 1.0f) / 256;
    // The origin is rounded down: half a pixel more centres it, and one
    // more keeps the glyph's top row, whose centre must lie in its cell's
    // background, at or below where that background starts.
    glyph_offset.x = cell_size.x * 0.4f - glyph_scale * (glyphs.left + glyphs.width / 2) + 0.5f;
    glyph_offset.y = cell_size.y / 5 - 0.5f - glyphs.top + 1;
    fitted_box = sf::FloatRect(glyph_scale * glyphs.left, glyphs.top, glyph_scale * glyphs.width,
                               glyphs.height);
    cell_width = cell_size.x;
}

bool FontGlyphs::find(char32_t code, CellGlyph& glyph) {
    if (!coverage.has(code)) return false;
    const sf::Glyph& found = font.getGlyph(code, character_size, true);
    // A glyph with no ink (a blank of some width) draws nothing.
    if (found.bounds.width <= 0 || found.bounds.height <= 0) {
        glyph.look = CellGlyph::BLANK;
        return true;
    }
    const GlyphQuad quad = glyphQuad(found, glyph_scale, character_size);
    glyph.look = CellGlyph::FONT;
    glyph.area = quad.area;
    glyph.texture_area = quad.texture_area;
    glyph.text_scale = sf::Vector2f(glyph_scale, 1);
    glyph.text_shift = sf::Vector2f();
    squeezeIntoBox(glyph);
    return true;
}

// The glyph's area shrinks to the part of the box it overlaps, the picture
// squeezed along: as if sf::Text drew it at a smaller scale from a moved
// position. A wide glyph's box spans both its cells.
void FontGlyphs::squeezeIntoBox(CellGlyph& glyph) const {
    sf::FloatRect box = fitted_box;
    if (glyph.cells == 2) {
        const float wide_shift = std::floor(cell_width / 2);
        box.left -= wide_shift;
        box.width += cell_width;
    }
    const sf::FloatRect& area = glyph.area;
    const float left = std::max(area.left, box.left);
    const float top = std::max(area.top, box.top);
    const float right = std::min(area.left + area.width, box.left + box.width);
    const float bottom = std::min(area.top + area.height, box.top + box.height);
    if (left == area.left && top == area.top && right == area.left + area.width &&
        bottom == area.top + area.height)
        return;
    const sf::Vector2f squeeze((right - left) / area.width, (bottom - top) / area.height);
    glyph.text_scale = sf::Vector2f(glyph_scale * squeeze.x, squeeze.y);
    glyph.text_shift = sf::Vector2f(left - squeeze.x * area.left, top - squeeze.y * area.top);
    glyph.area = sf::FloatRect(left, top, right - left, bottom - top);
}

const sf::Texture& FontGlyphs::getTexture() const {
    return font.getTexture(character_size);
}

sf::Vector2f FontGlyphs::getFillTexel() const {
    // Every glyph texture of a font keeps an opaque white square at its
    // top-left corner for such fills.
    return sf::Vector2f(1, 1);
}

} // namespace zv
