#pragma once
/// \file
/// Every random draw of the engine and the game goes through randomValue(),
/// so all of them share one range whatever the C library's RAND_MAX is, and
/// one seeded generator, which a recording replays. randomInt() and
/// randomFloat() give a value in a range of a game's choosing from the same
/// generator: a game needs no generator of its own.

namespace zv {

/// The largest value randomValue() returns.
constexpr int RANDOM_MAX = 32767;

/// A value from 0 to RANDOM_MAX, drawn from the C library's rand().
int randomValue();

/// A whole number from low to high, both included, every one equally likely
/// (a die is randomInt(1, 6)). A range given high first is the same range.
/// One draw of randomValue() for a range of up to RANDOM_MAX + 1 values, and
/// a few more for wider ones.
int randomInt(int low, int high);

/// A number from low up to high, low included and high not, spread evenly
/// over 2^24 steps (a float's precision); low itself when the two are equal.
/// A range given high first is the same range. Two draws of randomValue().
float randomFloat(float low, float high);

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
