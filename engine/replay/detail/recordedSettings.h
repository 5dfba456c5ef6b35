#pragma once
/// \file
/// The settings a recording holds: those that decide what happens in a
/// game (the frame time, the grid, the seed actually used, the network's
/// limits). Nothing else: what a recording holds is outside input to the
/// person who replays it, so it may not choose their files (the log, the
/// font) or their display (a recording replays in a window, a terminal or
/// headless, whatever it was made on).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

/// The settings in force as "key:value," items, the seed as given.
std::string recordedSettings(int seed);

/// Checks the settings of a recording of the given format version: every
/// key one its writer records, none twice, each value one the engine takes
/// as it is, none missing. Answers the empty string, with applied the
/// settings a replay starts with; or what is wrong, with at its offset in
/// text. Older recordings may lack the settings recorded since, and may
/// name their display, which a replay leaves to the player.
std::string checkRecordedSettings(std::string_view text, uint32_t version, std::string& applied,
                                  std::size_t& at);

} // namespace zv
