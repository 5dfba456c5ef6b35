#pragma once
/// \class zv::GlyphAtlas
/// How every code point is drawn in the window, worked out the first time it
/// is drawn and kept, so a frame of characters met before allocates nothing:
/// - box drawing and block elements are built from solid pieces that fill
///   their cells (unless the source's own pictures join, as a tileset's do);
/// - other code points take their glyph from the source, a font or a tileset;
/// - blanks, control characters and code points of no width draw nothing;
/// - a code point the source lacks is drawn as a box, with one warning in
///   the log for each such code point (the first hundred).
/// The atlas owns its source while open.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/detail/BoxDrawing.h"
#include "engine/display/detail/GlyphSource.h"
#include "engine/text/utf8.h"

namespace zv {

class GlyphAtlas {
  public:
    /// Draws from a source from now on, with light lines of line_width
    /// pixels for the pieces; forgets what was worked out before.
    void open(std::unique_ptr<GlyphSource> new_source, int line_width);
    /// Gives up the source.
    void close();

    /// How code is drawn. Beyond U+10FFFF and surrogates count as U+FFFD.
    const CellGlyph& find(char32_t code) {
        if (!isCodePoint(code)) code = REPLACEMENT_CHARACTER;
        const Page* page = pages[code / PAGE_SIZE].get();
        const std::uint32_t index = page ? (*page)[code % PAGE_SIZE] : 0;
        return glyphs[index != 0 ? index : add(code)];
    }
    /// The pieces of a code point drawn as PIECES, in a cell; returns their
    /// number, at most MAX_CELL_PIECES.
    int pieces(char32_t code, const PixelCell& cell, CellPiece* out) const;

    /// Null while closed.
    GlyphSource* getSource() const { return source.get(); }
    const sf::Texture& getTexture() const { return source->getTexture(); }
    sf::Vector2f getFillTexel() const { return source->getFillTexel(); }

  private:
    static constexpr std::size_t PAGE_SIZE = 256;
    // Index into glyphs for each code point of a page; 0: not worked out yet.
    using Page = std::array<std::uint32_t, PAGE_SIZE>;

    std::uint32_t add(char32_t code);
    CellGlyph lookOf(char32_t code, int cells);
    std::uint32_t append(const CellGlyph& glyph);
    void warnMissing(char32_t code);

    std::unique_ptr<GlyphSource> source;
    int line = 1;
    // glyphs[0] stands for "not worked out yet".
    std::vector<CellGlyph> glyphs;
    std::vector<std::unique_ptr<Page>> pages;
    // The blank glyphs (by cells taken) and the missing ones, shared by
    // every code point that looks like them; 0 until first met.
    std::uint32_t shared_glyphs[2][3] = {};
    int missing_warnings = 0;
};

} // namespace zv
