#include "engine/display/detail/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LogManager.h"
#include "engine/text/cellWidth.h"
#include "engine/text/utf8.h"

namespace zv {

namespace {

// Missing glyphs logged one by one; the rest are drawn as boxes quietly, so
// text from outside cannot fill the log.
constexpr int MAX_MISSING_WARNINGS = 100;

bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Sizes in powers of two keep texture coordinates exact when the texture
// is sampled: glyphs then blend exactly as from the font's own texture.
unsigned int powerOfTwo(unsigned int size) {
    unsigned int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

} // namespace

void GlyphAtlas::open(std::unique_ptr<GlyphSource> new_source, sf::Vector2f cell_size,
                      int line_width) {
    source = std::move(new_source);
    line = line_width;
    // A source whose box drawing joins by itself needs no pictures.
    const unsigned int picture_side = source->boxDrawingJoins() ? 0 : 1;
    box_pictures.open(
        sf::Vector2u(picture_side * static_cast<unsigned int>(std::ceil(cell_size.x)),
                     picture_side * static_cast<unsigned int>(std::ceil(cell_size.y))),
        line);
    source_offset = sf::Vector2f(0, static_cast<float>(box_pictures.getStrip().getSize().y));
    texture_stale = true;
    glyphs.assign(1, CellGlyph());
    pages.clear();
    pages.resize(MAX_CODE_POINT / PAGE_SIZE + 1);
    missing_warnings = 0;
    for (auto& cells : shared_glyphs)
        for (std::uint32_t& index : cells)
            index = 0;
}

void GlyphAtlas::close() {
    texture.reset();
    glyphs.clear();
    pages.clear();
    source.reset();
}

int GlyphAtlas::pieces(char32_t code, const PixelCell& cell, CellPiece* out, CellPicture& picture) {
    if (!isBoxDrawing(code)) return missingGlyphPieces(cell, line, out);
    const int count = box_pictures.find(code, cell, out, picture);
    texture_stale = texture_stale || box_pictures.takeChanged();
    return count;
}

const sf::Texture& GlyphAtlas::getTexture() {
    if (texture_stale) refreshTexture();
    return *texture;
}

// Copies the pictures and the source's texture into the atlas's texture,
// which grows with the source's.
void GlyphAtlas::refreshTexture() {
    const sf::Texture& glyphs = source->getTexture();
    const sf::Image& strip = box_pictures.getStrip();
    const sf::Vector2u size(powerOfTwo(std::max(glyphs.getSize().x, strip.getSize().x)),
                            powerOfTwo(strip.getSize().y + glyphs.getSize().y));
    if (!texture) texture = std::make_unique<sf::Texture>();
    if (texture->getSize() != size) {
        texture->create(size.x, size.y);
        texture->setSmooth(glyphs.isSmooth());
    }
    if (strip.getSize().y > 0) texture->update(strip);
    texture->update(glyphs, 0, strip.getSize().y);
    texture_stale = false;
}

std::uint32_t GlyphAtlas::add(char32_t code) {
    const CellGlyph glyph = lookOf(code, cellWidth(code));
    // Blank and missing glyphs look the same for every code point of their
    // kind: a text of a million code points the source lacks adds two
    // glyphs, not a million.
    const bool shared =
        glyph.look == CellGlyph::BLANK || (glyph.look == CellGlyph::PIECES && !isBoxDrawing(code));
    std::uint32_t index = 0;
    if (shared) {
        std::uint32_t& slot = shared_glyphs[glyph.look == CellGlyph::PIECES][glyph.cells];
        if (slot == 0) slot = append(glyph);
        index = slot;
    } else {
        index = append(glyph);
    }
    // Finding a glyph may have drawn it into the source's texture.
    texture_stale = true;
    std::unique_ptr<Page>& page = pages[code / PAGE_SIZE];
    if (!page) page = std::make_unique<Page>(Page{});
    (*page)[code % PAGE_SIZE] = index;
    return index;
}

std::uint32_t GlyphAtlas::append(const CellGlyph& glyph) {
    glyphs.push_back(glyph);
    return static_cast<std::uint32_t>(glyphs.size() - 1);
}

CellGlyph GlyphAtlas::lookOf(char32_t code, int cells) {
    CellGlyph glyph;
    glyph.cells = static_cast<unsigned char>(cells);
    if (cells == 0 || code == ' ' || isControl(code)) return glyph;
    if (isBoxDrawing(code) && !(source->boxDrawingJoins() && source->find(code, glyph))) {
        glyph.look = CellGlyph::PIECES;
        return glyph;
    }
    if (source->find(code, glyph)) {
        glyph.texture_area.top += source_offset.y;
        return glyph;
    }
    warnMissing(code);
    glyph.look = CellGlyph::PIECES;
    return glyph;
}

void GlyphAtlas::warnMissing(char32_t code) {
    const LogManager& log = LogManager::getInstance();
    if (missing_warnings == MAX_MISSING_WARNINGS) {
        log.writeLog("DisplayManager::drawCh(): Note! More code points without a glyph in '%s'; "
                     "they are drawn as boxes without a warning.",
                     source->getFile().c_str());
    } else if (missing_warnings < MAX_MISSING_WARNINGS) {
        log.writeLog("DisplayManager::drawCh(): Warning! '%s' has no glyph for %s; it is drawn "
                     "as a box.",
                     source->getFile().c_str(), codePointName(code).c_str());
    }
    if (missing_warnings <= MAX_MISSING_WARNINGS) missing_warnings++;
}

} // namespace zv
