#pragma once
/// \file
/// zorvane-sprite show: plays sprites in the terminal through the engine's
/// own terminal display, as a game would show them: animated at their
/// slowdown, in their colour, over a backdrop of blue dots that shows through
/// their transparent cells, with the frame number and size below. Files
/// edited meanwhile are shown again as soon as they are saved. Keys: n (or
/// space, or the right arrow) for the next file, p (or the left arrow) for
/// the one before, q to quit.

#include <ostream>
#include <string>
#include <vector>

namespace zv::tool {

/// Exit code 0 after q; 1 when a file does not load (its problems are
/// printed as check prints them) or the terminal cannot be used. Expects the
/// log started, and stops it for the engine's own start-up.
int showSprites(const std::vector<std::string>& files, std::ostream& err);

} // namespace zv::tool
