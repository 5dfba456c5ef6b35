#pragma once
/// \file
/// The addresses other machines can reach this one at, for a game that
/// tells its players where to join.

#include <string>
#include <vector>

namespace zv::platform {

/// The IPv4 addresses of this machine's network interfaces that are up,
/// loopback left out, as dotted text ("192.168.1.20"); empty when there
/// is none or the system cannot say.
std::vector<std::string> localAddresses();

} // namespace zv::platform
