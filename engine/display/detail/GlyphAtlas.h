#pragma once
/// \class zv::GlyphAtlas
/// How every code point is drawn in the window, worked out the first time it
/// is drawn and kept, so a frame of characters met before allocates nothing:
/// - box drawing and block elements are built from solid pieces that fill
///   their cells (unless the source's own pictures join, as a tileset's do),
///   or drawn as one picture of those pieces (see BoxPictures);
/// - other code points take their glyph from the source, a font or a tileset;
/// - blanks, control characters and code points of no width draw nothing;
/// - a code point the source lacks is drawn as a box, with one warning in
///   the log for each such code point (the first hundred).
/// The atlas owns its source while open, and the one texture a frame is
/// drawn from: the pictures of box drawing above the source's own texture.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/detail/BoxDrawing.h"
#include "engine/display/detail/BoxPictures.h"
#include "engine/display/detail/GlyphSource.h"
#include "engine/text/utf8.h"

namespace zv {

class GlyphAtlas {
  public:
    /// Draws from a source from now on into cells of cell_size pixels, with
    /// light lines of line_width pixels for the pieces; forgets what was
    /// worked out before.
    void open(std::unique_ptr<GlyphSource> new_source, sf::Vector2f cell_size, int line_width);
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
    /// number, at most MAX_CELL_PIECES, or 0 when picture draws it instead
    /// (from the texture).
    int pieces(char32_t code, const PixelCell& cell, CellPiece* out, CellPicture& picture);

    /// Null while closed.
    GlyphSource* getSource() const { return source.get(); }
    /// The texture of every glyph found so far: it takes in the source's
    /// new glyphs and the new pictures, so ask for it after finding them.
    const sf::Texture& getTexture();
    sf::Vector2f getFillTexel() const { return source->getFillTexel() + source_offset; }

  private:
    static constexpr std::size_t PAGE_SIZE = 256;
    // Index into glyphs for each code point of a page; 0: not worked out yet.
    using Page = std::array<std::uint32_t, PAGE_SIZE>;

    std::uint32_t add(char32_t code);
    CellGlyph lookOf(char32_t code, int cells);
    std::uint32_t append(const CellGlyph& glyph);
    void warnMissing(char32_t code);
    void refreshTexture();

    std::unique_ptr<GlyphSource> source;
    BoxPictures box_pictures;
    // The pictures at the top, the source's texture below them from here.
    // Made when first drawn with: a texture needs the display.
    std::unique_ptr<sf::Texture> texture;
    sf::Vector2f source_offset;
    bool texture_stale = true;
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
