#pragma once
/// \file
/// How a grid of character cells (a terminal's, a web page's) takes a code
/// point drawn into one of its cells, the one rule both follow, and what a
/// cell of such a grid holds.

#include <SFML/Graphics/Color.hpp>

namespace zv {

/// One cell of a grid: a code point in a colour.
struct GridCell {
    char32_t code = ' ';
    sf::Color color = sf::Color::Black;
    bool operator==(const GridCell& other) const {
        return code == other.code && color == other.color;
    }
    bool operator!=(const GridCell& other) const { return !(*this == other); }
};

/// The cells the code point takes when drawn at column of a grid columns
/// wide: 0 for a character of no width (a combining mark: not drawn), 1, or
/// 2 for a wide one, which takes the next cell too. A value that is no code
/// point becomes U+FFFD, and so does a wide character in the last column,
/// which has no room for it.
int cellsDrawn(char32_t& code, int column, int columns);

} // namespace zv
