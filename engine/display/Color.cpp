/*
 * Converts the engine's colours to bytes, SFML colours, names and terminal palette indices. The
 * named colours sit in one table indexed by the enum value, so table and enum must keep the same
 * order, and a lookup by value checks the range first. The palette searches compare squared RGB
 * distances and return an index, not a colour.
 */
#include "engine/display/Color.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/LogManager.h"

namespace zv {

namespace {

struct NamedColor {
    const char* name; // as displayed and serialized
    const char* word; // as the text readers accept it
    unsigned char r, g, b;
};

// Indexed by Color, BLACK..WHITE.
constexpr NamedColor NAMED_COLORS[] = {
    {"Black", "black", 0, 0, 0},   {"Red", "red", 255, 0, 0},
    {"Green", "green", 0, 255, 0}, {"Yellow", "yellow", 255, 255, 0},
    {"Blue", "blue", 0, 0, 255},   {"Magenta", "magenta", 255, 0, 255},
    {"Cyan", "cyan", 0, 255, 255}, {"White", "white", 255, 255, 255},
};

// Guards the table lookups by value: CUSTOM is 8, one past the last entry, and a Color can be
// negative too.
bool isNamed(Color color) {
    return color >= BLACK && color <= WHITE;
}

struct Rgb {
    int r, g, b;
};

// xterm's 16 standard colours, by index.
constexpr Rgb XTERM_16[] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},   {0, 0, 238}, {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// The six levels of each axis of the 256-colour cube.
constexpr int CUBE_LEVELS[] = {0, 95, 135, 175, 215, 255};

// Squared distance ranks colours as the true distance does, so no root is needed.
int distance2(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The cube level nearest to a byte.
int nearestLevel(int value) {
    int best = 0;
    // The strict comparison keeps the lower level on a tie: 115 is 20 away from both 95 and 135
    // and gives index 1.
    for (int i = 1; i < 6; i++)
        if (std::abs(CUBE_LEVELS[i] - value) < std::abs(CUBE_LEVELS[best] - value)) best = i;
    return best;
}

} // namespace

sf::Color colorToSFML(Color color) {
    if (color == CUSTOM) {
        LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
        return sf::Color::White;
    }
    if (!isNamed(color)) {
        LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.",
                                           static_cast<int>(color));
        return sf::Color::White;
    }
    const NamedColor& named = NAMED_COLORS[color];
    return sf::Color(named.r, named.g, named.b);
}

void colorToRGB(Color color, unsigned char& r, unsigned char& g, unsigned char& b) {
    // CUSTOM shades live in the holder, which passed them in.
    if (color == CUSTOM) return;
    if (!isNamed(color)) {
        LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.",
                                           static_cast<int>(color));
        return;
    }
    const NamedColor& named = NAMED_COLORS[color];
    r = named.r;
    g = named.g;
    b = named.b;
}

std::string colorToString(Color color) {
    return isNamed(color) ? NAMED_COLORS[color].name : "Unknown color";
}

bool colorFromWord(const std::string& word, Color& color) {
    // The match is exact, and color is written only when a word matches.
    for (int i = BLACK; i <= WHITE; i++) {
        if (word == NAMED_COLORS[i].word) {
            color = static_cast<Color>(i);
            return true;
        }
    }
    return false;
}

int nearestColor256(unsigned char r, unsigned char g, unsigned char b) {
    const Rgb wanted{r, g, b};
    // The nearest cube colour is the nearest level on each axis.
    const int ri = nearestLevel(r), gi = nearestLevel(g), bi = nearestLevel(b);
    const Rgb cube{CUBE_LEVELS[ri], CUBE_LEVELS[gi], CUBE_LEVELS[bi]};
    // The nearest grey of the ramp 8, 18, ..., 238.
    const int average = (r + g + b) / 3;
    // An average of 128 gives (128 - 3) / 10 = 12 and the grey 128. The limits keep the index in
    // 0..23: averages below 13 give 8, and 255 gives 238.
    const int grey_index = std::min(23, std::max(0, (average - 3) / 10));
    const int grey_value = 8 + 10 * grey_index;
    const Rgb grey{grey_value, grey_value, grey_value};
    // The cube wins a tie. For (128, 128, 128) it offers 135 on each axis, at squared distance
    // 147, while the grey is exact, so the result is 232 + 12 = 244.
    if (distance2(grey, wanted) < distance2(cube, wanted)) return 232 + grey_index;
    return 16 + 36 * ri + 6 * gi + bi;
}

int nearestColor16(unsigned char r, unsigned char g, unsigned char b) {
    const Rgb wanted{r, g, b};
    int best = 0;
    for (int i = 1; i < 16; i++)
        if (distance2(XTERM_16[i], wanted) < distance2(XTERM_16[best], wanted)) best = i;
    return best;
}

} // namespace zv
