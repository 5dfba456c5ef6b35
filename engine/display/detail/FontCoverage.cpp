/*
 * Keeps a font's first face open in a FreeType instance of its own, so that a lookup only queries
 * that face's character map.
 */
#include "engine/display/detail/FontCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace zv {

FontCoverage::~FontCoverage() {
    close();
}

bool FontCoverage::open(const std::string& file) {
    // The old font goes first, so after a failed open has() is false for every code point.
    close();
    FT_Library new_library = nullptr;
    if (FT_Init_FreeType(&new_library) != 0) return false;
    FT_Face new_face = nullptr;
    if (FT_New_Face(new_library, file.c_str(), 0, &new_face) != 0) {
        FT_Done_FreeType(new_library);
        return false;
    }
    // SFML draws through the Unicode map too.
    FT_Select_Charmap(new_face, FT_ENCODING_UNICODE);
    library = new_library;
    face = new_face;
    return true;
}

void FontCoverage::close() {
    // Face before library: FT_Done_FreeType also destroys the faces still open in it, leaving this
    // handle dangling.
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
    face = nullptr;
    library = nullptr;
}

bool FontCoverage::has(char32_t code) const {
    // FreeType returns glyph index 0 for a code point the map lacks.
    return face && FT_Get_Char_Index(static_cast<FT_Face>(face), code) != 0;
}

} // namespace zv
