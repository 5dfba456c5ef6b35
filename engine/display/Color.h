#pragma once
/// \file
/// The engine's named colours and their conversions.

#include <string>

#include <SFML/Graphics/Color.hpp>

namespace zv {

/// A fixed underlying type: any int is a valid Color, so the conversions can
/// test and report values outside BLACK..CUSTOM without undefined behaviour.
enum Color : int {
    BLACK = 0,
    RED,
    GREEN,
    YELLOW,
    BLUE,
    MAGENTA,
    CYAN,
    WHITE,
    CUSTOM, ///< the holder keeps its own red, green and blue bytes
};

/// Colours that are not one of BLACK..WHITE are drawn white.
sf::Color colorToSFML(Color color);
/// Stores the colour's bytes; leaves them untouched for CUSTOM and bad values.
void colorToRGB(Color color, unsigned char& r, unsigned char& g, unsigned char& b);
/// "Black".."White", or "Unknown color".
std::string colorToString(Color color);
/// Reads a lower-case colour word ("black".."white"); false for any other text.
bool colorFromWord(const std::string& word, Color& color);

/// The nearest entry of the xterm 256-colour palette (16..255: the 6 x 6 x 6
/// cube and the grey ramp, whose values do not depend on the terminal's theme).
int nearestColor256(unsigned char r, unsigned char g, unsigned char b);
/// The nearest of the 16 standard terminal colours (0..7 normal, 8..15
/// bright), taking xterm's values for them.
int nearestColor16(unsigned char r, unsigned char g, unsigned char b);

} // namespace zv
