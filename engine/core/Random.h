#pragma once
/// \file
/// Every random draw of the engine and the game goes through randomValue(),
/// so all of them share one range whatever the C library's RAND_MAX is.

namespace zv {

/// The largest value randomValue() returns.
constexpr int RANDOM_MAX = 32767;

/// A value from 0 to RANDOM_MAX, drawn from the C library's rand().
int randomValue();

/// From now on, checks every draw against a copy of the C library's
/// generator seeded with seed and drawn only here: the first draw that
/// differs means someone else drew from rand() (a game calling std::rand),
/// which a recording cannot replay; that is logged once and the check
/// ends. One extra draw of the copy per draw. Only with the GNU C library,
/// whose generator can be copied; elsewhere nothing is checked.
void watchRandomDraws(int seed);
/// Ends the check.
void stopWatchingRandomDraws();

} // namespace zv
