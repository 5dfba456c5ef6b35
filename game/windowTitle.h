#pragma once
// The window bears the game's name, and in a game for two the side too:
// "Starfall", "Starfall: host", "Starfall: joined". A title that the
// player's configuration names wins over the game's name.

#include "game/coop.h"

// Names the window before the engine starts, unless the player's
// configuration names it.
void nameWindow(CoopOptions::Mode mode);
