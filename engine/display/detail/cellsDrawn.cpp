#include "engine/display/detail/cellsDrawn.h"

#include "engine/text/cellWidth.h"
#include "engine/text/utf8.h"

namespace zv {

int cellsDrawn(char32_t& code, int column, int columns) {
    // No code point: it must not pass for the right half of a wide one.
    if (!isCodePoint(code)) code = REPLACEMENT_CHARACTER;
    const int cells = cellWidth(code);
    if (cells != 2 || column + 1 < columns) return cells;
    code = REPLACEMENT_CHARACTER;
    return 1;
}

} // namespace zv
