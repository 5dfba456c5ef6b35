#include "engine/display/Color.h"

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

bool isNamed(Color color) {
    return color >= BLACK && color <= WHITE;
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
    for (int i = BLACK; i <= WHITE; i++) {
        if (word == NAMED_COLORS[i].word) {
            color = static_cast<Color>(i);
            return true;
        }
    }
    return false;
}

} // namespace zv
