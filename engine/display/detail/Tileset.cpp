/*
 * Turns a PNG file into a white glyph sheet whose alpha carries the shapes, and maps code points
 * to tiles in it. Loading from a file only gathers the bytes; loading from memory checks signature
 * and size, decodes, sets the tile size and then whitens the pixels while noting which tiles stay
 * blank. Each step returns early with a sentence ending on failure, and an empty string means
 * success. The tile queries rely on a load having succeeded.
 */
#include "engine/display/detail/Tileset.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include <png.h>

#include "engine/text/codePage437.h"

namespace zv {

namespace {

constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the header chunk: its length, "IHDR", width, height.
constexpr std::size_t PNG_SIZE_END = 24;

// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int. The bytes 00 00 01 00 give 256.
std::uint32_t bigEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The image through libpng, whatever the file's colour type and depth, as
// 8-bit RGBA. SFML's own reader can spin for ever on a damaged file; libpng
// never reads more than the size the header gives, checked before.
bool decodePng(const void* data, std::size_t size, std::uint32_t width, std::uint32_t height,
               sf::Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    // Both sides must equal the ones already checked against the limits, because they size the
    // pixel buffer and the image. The early return frees the reader's state itself; past this
    // point png_image_finish_read does so.
    if (png.width != width || png.height != height) {
        png_image_free(&png);
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which works out the buffer's size from the format: four bytes a
    // pixel here.
    png.format = PNG_FORMAT_RGBA;
    std::vector<sf::Uint8> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return false;
    image.create(width, height, pixels.data());
    return true;
}

std::string sizeText(unsigned int width, unsigned int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

} // namespace

std::string Tileset::loadFromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    std::vector<char> bytes;
    char chunk[4096];
    // The last, partial chunk makes read() fail yet leaves a count above zero, so it is still
    // appended. The limit is tested after every chunk, so an oversized file is dropped at most
    // 4096 bytes beyond it.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > MAX_TILESET_BYTES)
            return "is larger than " + std::to_string(MAX_TILESET_BYTES / (1024 * 1024)) + " MB";
    }
    return loadFromMemory(bytes.data(), bytes.size());
}

std::string Tileset::loadFromMemory(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The length test comes first, so an empty or short buffer is never read, here or at the
    // header offsets below.
    if (size < PNG_SIZE_END ||
        !std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes))
        return "is not a PNG image";
    // The size is checked before decoding, so no image too large is ever made.
    const std::uint32_t width = bigEndian(bytes + 16);
    const std::uint32_t height = bigEndian(bytes + 20);
    if (width > MAX_TILESET_PIXELS || height > MAX_TILESET_PIXELS)
        return "is " + sizeText(width, height) + ", more than " +
               sizeText(MAX_TILESET_PIXELS, MAX_TILESET_PIXELS);
    // Zero needs its own test, as it passes the remainder test. A 128 x 256 image passes and gives
    // tiles of 8 x 16.
    if (width == 0 || height == 0 || width % TILESET_TILES != 0 || height % TILESET_TILES != 0)
        return "is " + sizeText(width, height) +
               ": a tileset is a grid of 16 x 16 tiles, so both sides must be multiples of 16";
    if (!decodePng(data, size, width, height, image)) return "is a damaged PNG image";
    // Must precede makeWhite(), which divides by the tile size.
    tile_size = sf::Vector2u(width / TILESET_TILES, height / TILESET_TILES);
    makeWhite();
    return "";
}

// White pixels, as opaque as they were bright.
void Tileset::makeWhite() {
    // Every tile starts out empty and loses the mark at its first pixel with non-zero alpha.
    empty.assign(TILESET_TILES * TILESET_TILES, true);
    const sf::Vector2u size = image.getSize();
    for (unsigned int y = 0; y < size.y; y++) {
        for (unsigned int x = 0; x < size.x; x++) {
            const sf::Color pixel = image.getPixel(x, y);
            // Only exact magenta is the key; a near shade keeps its brightness and shows.
            const bool key = pixel.r == 255 && pixel.g == 0 && pixel.b == 255;
            const int brightness = key ? 0 : std::max({pixel.r, pixel.g, pixel.b});
            // Brightness 200 at alpha 128 gives 100. The division rounds down, so a very faint
            // pixel can end at 0 and leave its tile empty.
            const auto alpha = static_cast<sf::Uint8>(brightness * pixel.a / 255);
            image.setPixel(x, y, sf::Color(255, 255, 255, alpha));
            // With 8 x 16 tiles, pixel (10, 35) is in column 1 of row 2: tile 33.
            if (alpha != 0) empty[y / tile_size.y * TILESET_TILES + x / tile_size.x] = false;
        }
    }
}

int Tileset::tileOf(char32_t code) const {
    return codePage437Index(code);
}

// Expects a tile from 0 to 255, so a -1 from tileOf() must be caught before. With 8 x 16 tiles,
// tile 65 is column 1, row 4, and its area starts at (8, 64).
sf::IntRect Tileset::tileArea(int tile) const {
    const int width = static_cast<int>(tile_size.x);
    const int height = static_cast<int>(tile_size.y);
    return sf::IntRect(tile % TILESET_TILES * width, tile / TILESET_TILES * height, width, height);
}

} // namespace zv
