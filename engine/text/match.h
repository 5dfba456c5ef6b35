#pragma once
/// \file
/// Reads the engine's key-value lists: "key:value,key:value,". White space is
/// dropped everywhere. The parsed table survives the call, so many keys can be
/// read from one string by passing the empty string after the first call.

#include <string>

namespace zv {

/// Parses str (unless it is empty) and returns the value of the first key
/// equal to find, or the empty string.
std::string match(std::string str, std::string find);

} // namespace zv
