/*
 * Anchors GlyphSource's virtual destructor in one translation unit, outside the header.
 */
#include "engine/display/detail/GlyphSource.h"

namespace zv {

GlyphSource::~GlyphSource() = default;

} // namespace zv
