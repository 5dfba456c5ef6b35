#pragma once
/// \file
/// zorvane-sprite check: reads sprite files as the engine loads them, and
/// REXPaint pictures as convert reads them, and prints every problem as
/// "FILE:LINE:COLUMN: message" (lines the engine ignores as warnings), or one
/// summary line when there is none.

#include <ostream>
#include <string>
#include <vector>

namespace zv::tool {

/// Exit code 0 when every file loads, 1 when any does not.
int checkSprites(const std::vector<std::string>& files, std::ostream& out);

} // namespace zv::tool
