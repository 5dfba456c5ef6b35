// Tileset files: a 16 x 16 grid of tiles in code page 437's order is read
// and made white, and anything else is refused with the reason in words.

#include <filesystem>
#include <fstream>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include "engine/display/detail/Tileset.h"
#include "support/TempFile.h"

namespace zv {
namespace {

// The first bytes of a PNG file, up to the size in its header.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (const std::uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(side >> shift & 0xff);
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// A 16 x 32 grey image of 1 bit whose pixel data, a zlib stream, is damaged.
const std::string DAMAGED_STREAM("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
                                 "\x00\x00\x00\x10\x00\x00\x00\x20\x01\x00\x00\x00\x00\x33\xf2\xc5"
                                 "\x61\x00\x00\x00\x0f\x49\x44\x41\x54\x08\xd7\x25\x60\xc0\x01\x12"
                                 "\x18\xa8\x02\x00\x12\x20\x00\x41\xfa\x72\xe5\x4d\x00\x00\x00\x00"
                                 "\x49\x45\x4e\x44\xae",
                                 69);

TEST(Tileset, RefusesWhatIsNoTilesetAndSaysWhy) {
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"nothing", "", "is not a PNG image"},
        {"text", "16 x 16 tiles, honest\n", "is not a PNG image"},
        {"a header cut short", pngHeader(128, 128).substr(0, 20), "is not a PNG image"},
        {"sides not a multiple of 16", pngHeader(100, 64),
         "is 100 x 64 pixels: a tileset is a grid of 16 x 16 tiles, so both sides must be "
         "multiples of 16"},
        {"no pixels", pngHeader(0, 128),
         "is 0 x 128 pixels: a tileset is a grid of 16 x 16 tiles, so both sides must be "
         "multiples of 16"},
        {"too large to decode", pngHeader(4096, 4096),
         "is 4096 x 4096 pixels, more than 2048 x 2048 pixels"},
        {"huge", pngHeader(0xffffffff, 16),
         "is 4294967295 x 16 pixels, more than 2048 x 2048 pixels"},
        {"a header and no image", pngHeader(128, 128), "is a damaged PNG image"},
        // A broken stream of pixels that SFML's own reader never finishes.
        {"a damaged stream of pixels", DAMAGED_STREAM, "is a damaged PNG image"},
    };
    for (const auto& c : cases) {
        Tileset tileset;
        EXPECT_EQ(tileset.loadFromMemory(c.bytes.data(), c.bytes.size()), c.reason) << c.what;
    }
}

TEST(Tileset, FilesTooLargeOrMissingAreRefused) {
    Tileset tileset;
    EXPECT_EQ(tileset.loadFromFile("no-such-tileset.png"), "cannot be read");
    const test::TempFile big("", ".png");
    std::filesystem::resize_file(big.path(), MAX_TILESET_BYTES + 1);
    EXPECT_EQ(tileset.loadFromFile(big.path()), "is larger than 16 MB");
}

TEST(Tileset, TilesFollowCodePage437AndTurnWhite) {
    sf::Image image;
    image.create(160, 256, sf::Color::Black);                         // tiles of 10 x 16
    image.setPixel(10 * 1 + 2, 16 * 4 + 3, sf::Color(128, 128, 128)); // 'A' is tile 0x41
    image.setPixel(10 * 11 + 1, 16 * 13, sf::Color(255, 0, 255));     // 0xDB, '█': the key
    image.setPixel(10 * 2, 16 * 8, sf::Color(255, 255, 255, 0));      // 0x82, 'é': see-through
    image.setPixel(10 * 4, 16 * 12, sf::Color(40, 200, 90, 128));     // 0xC4, '─'
    const test::TempFile file("", ".png");
    ASSERT_TRUE(image.saveToFile(file.path()));

    Tileset tileset;
    ASSERT_EQ(tileset.loadFromFile(file.path()), "");
    EXPECT_EQ(tileset.getTileSize(), sf::Vector2u(10, 16));
    EXPECT_EQ(tileset.tileArea(0x41), sf::IntRect(10, 64, 10, 16));
    const struct {
        char32_t code;
        int tile;
    } tiles[] = {{U'A', 0x41}, {U' ', 0x20}, {U'~', 0x7E}, {U'█', 0xDB}, {U'é', 0x82},
                 {U'─', 0xC4}, {U'☺', 0x01}, {U'⌂', 0x7F}, {U'Ç', 0x80}, {0x00A0, 0xFF},
                 {U'€', -1},   {U'漢', -1},  {0, -1}};
    for (const auto& t : tiles)
        EXPECT_EQ(tileset.tileOf(t.code), t.tile) << static_cast<unsigned>(t.code);

    // White everywhere, as opaque as the pixel was bright (and opaque).
    const sf::Image& white = tileset.getImage();
    EXPECT_EQ(white.getPixel(12, 67), sf::Color(255, 255, 255, 128));
    EXPECT_EQ(white.getPixel(111, 208), sf::Color(255, 255, 255, 0));
    EXPECT_EQ(white.getPixel(20, 128), sf::Color(255, 255, 255, 0));
    EXPECT_EQ(white.getPixel(40, 192), sf::Color(255, 255, 255, 100));
    EXPECT_EQ(white.getPixel(0, 0), sf::Color(255, 255, 255, 0));
    EXPECT_FALSE(tileset.isEmpty(0x41));
    EXPECT_FALSE(tileset.isEmpty(0xC4));
    EXPECT_TRUE(tileset.isEmpty(0xDB));
    EXPECT_TRUE(tileset.isEmpty(0x82));
}

} // namespace
} // namespace zv
