#pragma once
/// \file
/// Writes a sprite in either file format, as the engine's readers read them
/// back: the simple format's five header lines and rows, or the sectioned
/// format's header, body and footer. What the chosen format cannot hold is
/// said in notes, one line each, and written as near as it can be.

#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Sprite.h"

namespace zv::tool {

/// The lower-case color word of BLACK..WHITE, as sprite files name them.
std::string colorWord(Color color);
/// The engine color nearest to the bytes.
Color nearestColor(sf::Color rgb);
/// "#rrggbb", as the sectioned format writes a sprite's own color.
std::string hexColor(sf::Color rgb);

/// The simple format has no transparency and no color of its own: a
/// transparent character is drawn, a CUSTOM color becomes the nearest.
void writeSimpleSprite(const Sprite& sprite, std::ostream& out, std::vector<std::string>& notes);
/// False, with the reason, for a row the sectioned body cannot hold (one
/// that reads "</BODY>").
bool writeSectionedSprite(const Sprite& sprite, std::ostream& out, std::string& error);

} // namespace zv::tool
