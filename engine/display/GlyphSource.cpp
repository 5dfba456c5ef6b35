/*
 * Gives GlyphSource its destructor, defaulted here rather than in the header.
 */
#include "engine/display/GlyphSource.h"

namespace zv {

GlyphSource::~GlyphSource() = default;

} // namespace zv
