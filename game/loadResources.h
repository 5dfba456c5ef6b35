#pragma once
// Loads every sprite, sound and music of the game under its label.

// Each load logs its own failure; the game goes on without that resource.
void loadResources();
