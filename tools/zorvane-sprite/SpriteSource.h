#pragma once
/// \file
/// What kind of picture a file holds, told from its first bytes as the
/// engine's reader tells the two sprite formats apart.

#include <string>

namespace zv::tool {

/// Whether the file starts as gzip data, as every REXPaint picture does.
bool isXpFile(const std::string& file);
/// Whether the file's first line is "<HEADER>": a sprite in the sectioned format.
bool isSectionedFile(const std::string& file);

} // namespace zv::tool
