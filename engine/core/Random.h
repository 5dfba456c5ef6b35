#pragma once
/// \file
/// Every random draw of the engine and the game goes through randomValue(),
/// so all of them share one range whatever the C library's RAND_MAX is.

namespace zv {

/// The largest value randomValue() returns.
constexpr int RANDOM_MAX = 32767;

/// A value from 0 to RANDOM_MAX, drawn from the C library's rand().
int randomValue();

} // namespace zv
