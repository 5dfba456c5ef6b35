#pragma once
/// \file
/// Whole numbers read from outside text: configuration values, sprite files.

#include <string>

namespace zv {

/// atoi's reading (leading blanks, optional sign, digits up to the first
/// other character; 0 if none), clamped to int's range instead of atoi's
/// undefined overflow.
int readInt(const std::string& text);

} // namespace zv
