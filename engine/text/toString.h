#pragma once
/// \file
/// Values as text, the way a default-formatted output stream writes them.

#include <string>

namespace zv {

std::string toString(int i);
/// Six significant digits, like the C library's %g ("0.5", "2", "1.23457e+06").
std::string toString(float f);
/// "true" or "false".
std::string toString(bool b);

} // namespace zv
