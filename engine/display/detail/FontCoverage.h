#pragma once
/// \class zv::FontCoverage
/// Which code points a font file has glyphs for, asked of FreeType directly:
/// SFML draws the font's placeholder for a code point the font lacks and
/// cannot say so. Holds the font face open while it lives.

#include <string>

namespace zv {

class FontCoverage {
  public:
    FontCoverage() = default;
    ~FontCoverage();

    /// Reads the font's character map. False when the file is no font
    /// FreeType reads.
    bool open(const std::string& file);
    void close();

    /// Whether the font has a glyph of its own for the code point; false
    /// when not open.
    bool has(char32_t code) const;

    FontCoverage(const FontCoverage&) = delete;
    FontCoverage& operator=(const FontCoverage&) = delete;

  private:
    // FreeType's handles, kept out of this header.
    void* library = nullptr;
    void* face = nullptr;
};

} // namespace zv
