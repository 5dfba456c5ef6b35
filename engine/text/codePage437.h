#pragma once
/// \file
/// Code page 437, the character set of the IBM PC, in which bitmap tilesets
/// and REXPaint pictures number their glyphs: 256 characters, printable ASCII
/// in the middle, box drawing, blocks, accented letters, card suits and
/// smileys around it. Each is a Unicode code point here.

namespace zv {

/// The characters of code page 437.
constexpr int CODE_PAGE_437_SIZE = 256;

/// The code point of character index (0 to 255); 0 for index 0, NUL, which
/// shows nothing, and for an index outside the code page.
char32_t fromCodePage437(int index);

/// The index of the character that is the code point, or -1 when code page
/// 437 has none.
int codePage437Index(char32_t code);

} // namespace zv
