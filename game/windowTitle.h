#pragma once
// The window bears the game's name, and in a game for two the side too:
// "Starfall", "Starfall: host", "Starfall: joined". A title that the
// player's configuration names wins over the game's name.

#include <string>

#include "game/coop.h"

// The command-line setting that names the window after the game
// ("window_title:Starfall,"), or nothing when the player's configuration
// names a title.
std::string windowTitleSetting();

// Once the window is open: adds the side to its title in a game for two.
void titleWindowWithSide(CoopOptions::Mode mode);
