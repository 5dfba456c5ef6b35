// Arbitrary bytes as a tileset file: never a crash, never an image larger
// than a tileset may be, and a tileset read has a tile for every code page
// 437 position within its image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/display/detail/Tileset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Tileset tileset;
    if (!tileset.loadFromMemory(data, size).empty()) return 0;
    const sf::Vector2u image = tileset.getImage().getSize();
    if (image.x > zv::MAX_TILESET_PIXELS || image.y > zv::MAX_TILESET_PIXELS) std::abort();
    const sf::Vector2u tile = tileset.getTileSize();
    if (tile.x * zv::TILESET_TILES != image.x || tile.y * zv::TILESET_TILES != image.y)
        std::abort();
    for (const char32_t code : {U'A', U'█', U'é', U'☺', U'\u00A0'}) {
        const int index = tileset.tileOf(code);
        const sf::IntRect area = tileset.tileArea(index);
        if (index < 0 || area.left + area.width > static_cast<int>(image.x) ||
            area.top + area.height > static_cast<int>(image.y))
            std::abort();
        tileset.isEmpty(index);
    }
    return 0;
}
