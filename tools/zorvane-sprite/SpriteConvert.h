#pragma once
/// \file
/// zorvane-sprite convert: a sprite file into the other format, or REXPaint
/// pictures into a sprite file. What the output cannot hold is said on
/// standard error as notes; nothing is dropped silently.

#include <ostream>
#include <string>
#include <vector>

#include "tools/zorvane-sprite/XpSprite.h"

namespace zv::tool {

struct ConvertRequest {
    std::vector<std::string> inputs;
    /// "-" writes to standard output.
    std::string output;
    /// "simple" or "sectioned"; empty: the other format of a sprite file,
    /// the sectioned one for pictures (it holds their transparency).
    std::string format;
    XpOptions xp;
    /// -1: the sprite file's own slowdown.
    int slowdown = -1;
};

/// Exit code 0 when written, 1 when an input cannot be read or the output
/// cannot hold or take the sprite, 2 for a request that makes no sense.
int convertSprites(const ConvertRequest& request, std::ostream& out, std::ostream& err);

} // namespace zv::tool
