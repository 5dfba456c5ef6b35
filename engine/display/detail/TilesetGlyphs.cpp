#include "engine/display/detail/TilesetGlyphs.h"

#include <SFML/Graphics/Image.hpp>

#include "engine/core/LogManager.h"

namespace zv {

namespace {

// Solid fills share the tiles' draw call: the texture has two white rows
// below the tiles, and fills take the middle of their first two pixels.
constexpr unsigned int FILL_ROWS = 2;

} // namespace

int TilesetGlyphs::open(const std::string& tileset_file) {
    file = tileset_file;
    const LogManager& log = LogManager::getInstance();
    const std::string fault = tileset.loadFromFile(file);
    if (!fault.empty()) {
        log.writeLog("DisplayManager::startUp(): Error! Tileset '%s' %s.", file.c_str(),
                     fault.c_str());
        return -1;
    }
    const sf::Image& tiles = tileset.getImage();
    const sf::Vector2u size = tiles.getSize();
    sf::Image image;
    image.create(size.x, size.y + FILL_ROWS, sf::Color::White);
    image.copy(tiles, 0, 0);
    if (!texture.loadFromImage(image)) {
        log.writeLog("DisplayManager::startUp(): Error! Tileset '%s' is too large for the "
                     "graphics card.",
                     file.c_str());
        return -1;
    }
    // Pixel art: no blending between a tile's pixels when it is stretched.
    texture.setSmooth(false);
    fill_texel = sf::Vector2f(1, static_cast<float>(size.y + 1));
    log.writeLog(1, "DisplayManager::startUp(): tileset '%s', tiles of %u x %u pixels.",
                 file.c_str(), tileset.getTileSize().x, tileset.getTileSize().y);
    return 0;
}

bool TilesetGlyphs::find(char32_t code, CellGlyph& glyph) {
    const int tile = tileset.tileOf(code);
    if (tile < 0) return false;
    if (tileset.isEmpty(tile)) {
        glyph.look = CellGlyph::BLANK;
        return true;
    }
    const sf::IntRect area = tileset.tileArea(tile);
    glyph.look = CellGlyph::TILE;
    glyph.texture_area = sf::FloatRect(area);
    return true;
}

} // namespace zv
