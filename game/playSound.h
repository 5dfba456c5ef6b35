#pragma once
// Sound effects of the game, by resource label.

#include <string>

// Plays the effect once, and at the partner's when hosting; a label that
// never loaded is skipped silently (its load already logged why).
void playSound(const std::string& label);
