// REXPaint pictures made here byte by byte (the format is small and
// public), read and turned into sprites as zorvane-sprite convert does.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/resources/detail/XpFile.h"
#include "tools/zorvane-sprite/XpSprite.h"

namespace zv::test {
namespace {

// A cell with this background is transparent, whatever its glyph: a lower layer shows through it.
const sf::Color MAGENTA_BACKGROUND(255, 0, 255);

// One cell as a test writes it: a glyph and its two colours.
struct Cell {
    // A number in code page 437, not a Unicode code point: 196 comes out as ─. The color defaults
    // let a plain red cell on black be written as its glyph alone.
    uint32_t glyph;
    sf::Color fg = sf::Color::Red;
    sf::Color bg = sf::Color::Black;
};

// A layer given row by row, as a person reads it.
struct Layer {
    int width;
    int height;
    // Must hold width * height cells: unpackedXp reads the cell at column x and row y from index y
    // * width + x.
    std::vector<Cell> rows;
};

// Writes four bytes, the lowest first: 300 becomes 2c 01 00 00 and -1 becomes four times ff. The
// unsigned copy keeps the sign out of the shifts.
void putInt(std::string& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++)
        bytes += static_cast<char>(bits >> (8 * i) & 0xff);
}

// Three bytes, without the alpha. With the glyph's four bytes and two colors, a cell takes 10
// bytes.
void putColor(std::string& bytes, sf::Color color) {
    bytes += static_cast<char>(color.r);
    bytes += static_cast<char>(color.g);
    bytes += static_cast<char>(color.b);
}

// The unpacked file: version, layer count, each layer's size and its cells
// column by column.
std::string unpackedXp(const std::vector<Layer>& layers) {
    std::string bytes;
    putInt(bytes, -1);
    putInt(bytes, static_cast<int32_t>(layers.size()));
    for (const Layer& layer : layers) {
        putInt(bytes, layer.width);
        putInt(bytes, layer.height);
        // Columns are the outer loop because the file runs down each column, while rows runs
        // across. SHIP goes out as /, clear, A, #, \, clear.
        for (int x = 0; x < layer.width; x++) {
            for (int y = 0; y < layer.height; y++) {
                const Cell& cell = layer.rows[static_cast<std::size_t>(y * layer.width + x)];
                putInt(bytes, static_cast<int32_t>(cell.glyph));
                putColor(bytes, cell.fg);
                putColor(bytes, cell.bg);
            }
        }
    }
    return bytes;
}

// gzip-packed, as REXPaint saves.
std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room enough for the whole output, so the single deflate with Z_FINISH can
    // end the stream. The string is then cut to the bytes really written.
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    // The cast is there because next_in may be declared as a pointer to non-const bytes; deflate
    // only reads them.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// Sends the layers through packing and the real reader, so the sprite tests depend on readXp too.
// A failed read is reported, yet the picture is still returned.
XpPicture picture(const std::vector<Layer>& layers) {
    XpPicture result;
    std::string error;
    EXPECT_TRUE(readXp(gzipped(unpackedXp(layers)), result, error)) << error;
    return result;
}

// The strings have their rows joined, so a 3 x 2 frame is six characters.
std::vector<std::string> framesOf(const Sprite& sprite) {
    std::vector<std::string> frames;
    for (int i = 0; i < sprite.getFrameCount(); i++)
        frames.push_back(sprite.getFrame(i).getString());
    return frames;
}

// Its white foreground does not count as a color of the picture: the notes below speak of the
// yellow flame cell only.
const Cell CLEAR{' ', sf::Color::White, MAGENTA_BACKGROUND};

// A 3 x 2 ship over a transparent ground, and a second layer that puts a
// flame under it.
const Layer SHIP{3, 2, {{'/'}, {'A'}, {'\\'}, CLEAR, {'#', sf::Color::Red}, CLEAR}};
const Layer FLAME{3, 2, {CLEAR, CLEAR, CLEAR, CLEAR, {'*', sf::Color::Yellow}, CLEAR}};

TEST(XpSprite, EachPictureIsAFrameWithItsLayersLaidOverEachOther) {
    std::vector<std::string> notes;
    std::string error;
    const auto sprite =
        tool::spriteFromXp({picture({SHIP}), picture({SHIP, FLAME})}, {}, notes, error);
    ASSERT_NE(sprite, nullptr) << error;
    // The flame stands on the cell of the #, and the later layer wins there. Its other cells are
    // clear and let the ship through; where both layers are clear, the frame has a blank, which is
    // also the sprite's transparency.
    EXPECT_EQ(framesOf(*sprite), (std::vector<std::string>{"/A\\ # ", "/A\\ * "}));
    EXPECT_EQ(sprite->getWidth(), 3);
    EXPECT_EQ(sprite->getHeight(), 2);
    EXPECT_EQ(sprite->getColor(), RED);
    EXPECT_EQ(sprite->getTransparency(), ' ');
    EXPECT_EQ(sprite->getSlowdown(), tool::XP_SLOWDOWN);
    // Eight cells are drawn over both pictures, seven red ones and the yellow flame.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "1 cell in other colors than #ff0000 take it: a sprite has one color"}));
}

TEST(XpSprite, EachLayerAFrameWhenAsked) {
    std::vector<std::string> notes;
    std::string error;
    tool::XpOptions options;
    options.layers_as_frames = true;
    const auto sprite = tool::spriteFromXp({picture({SHIP, FLAME})}, options, notes, error);
    ASSERT_NE(sprite, nullptr) << error;
    // One picture gives two frames here. The layers no longer cover each other, so the flame's
    // frame has blanks where the ship was.
    EXPECT_EQ(framesOf(*sprite), (std::vector<std::string>{"/A\\ # ", "    * "}));
}

TEST(XpSprite, WhatASpriteCannotHoldIsSaid) {
    const sf::Color orange(255, 100, 0);
    // Only y has another foreground, which makes the 1 cell of the first note. The blank on blue
    // and y on dark blue make the 2 cells of the second; a black background is not counted as
    // lost.
    const Layer art{4,
                    1,
                    {{'x', orange},
                     {196, orange},
                     {' ', orange, sf::Color::Blue},
                     {'y', sf::Color::Green, sf::Color(0, 0, 40)}}};
    std::vector<std::string> notes;
    std::string error;
    const auto own = tool::spriteFromXp({picture({art})}, {}, notes, error);
    ASSERT_NE(own, nullptr) << error;
    EXPECT_EQ(framesOf(*own), std::vector<std::string>{"x─ y"});
    // Orange is none of the named colors, so it is kept exactly, as a custom color.
    EXPECT_EQ(own->getColor(), CUSTOM);
    EXPECT_EQ(own->getCustomColor(), orange);
    EXPECT_EQ(own->getTransparency(), 0) << "no cell was transparent";
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "1 cell in other colors than #ff6400 take it: a sprite has one color",
                         "2 cells lose their background color: sprite cells have none"}));

    // Emptied so that front below is a note of the second run.
    notes.clear();
    tool::XpOptions nearest;
    nearest.nearest_color = true;
    const auto named = tool::spriteFromXp({picture({art})}, nearest, notes, error);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getColor(), RED);
    EXPECT_EQ(notes.front(), "the color #ff6400 becomes red, the nearest");
}

TEST(XpSprite, FramesOfDifferentSizesAreRefused) {
    std::vector<std::string> notes;
    std::string error;
    const Layer wide{4, 1, {{'a'}, {'b'}, {'c'}, {'d'}}};
    // Layers and pictures are counted from 1 in the message, and no sprite comes back.
    EXPECT_EQ(tool::spriteFromXp({picture({SHIP}), picture({wide})}, {}, notes, error), nullptr);
    EXPECT_EQ(error, "layer 1 of picture 2 is 4 x 1, the first 3 x 2: a sprite's frames share one "
                     "size");
}

TEST(XpSprite, CodePage437GlyphsAreTheirOwnCharacters) {
    // Glyph 0 is a blank, 3 and 127 are pictures rather than control characters, and 255, the last
    // of the page, is the no-break space. The numbers 256 and 1000 lie beyond it and give U+FFFD.
    const struct {
        uint32_t glyph;
        char32_t code;
    } cases[] = {{0, U' '},   {'@', U'@'}, {130, U'é'},   {179, U'│'},   {196, U'─'},
                 {197, U'┼'}, {205, U'═'}, {219, U'█'},   {176, U'░'},   {3, U'♥'},
                 {127, U'⌂'}, {255, 0xA0}, {256, 0xFFFD}, {1000, 0xFFFD}};
    for (const auto& glyph : cases)
        EXPECT_EQ(tool::characterOf(glyph.glyph), glyph.code) << glyph.glyph;
}

TEST(XpSprite, AGlyphBeyondTheCodePageIsSaid) {
    // Glyph 300 does not stop the conversion: the cell shows U+FFFD, three bytes in the string,
    // and a note tells of it.
    const Layer art{2, 1, {{'x'}, {300}}};
    std::vector<std::string> notes;
    std::string error;
    const auto sprite = tool::spriteFromXp({picture({art})}, {}, notes, error);
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(framesOf(*sprite), std::vector<std::string>{"x\xef\xbf\xbd"});
    EXPECT_EQ(notes,
              std::vector<std::string>{"1 cell with a glyph beyond code page 437 show U+FFFD"});
}

TEST(XpFile, BrokenFilesAreRefusedWithWhereAndWhy) {
    std::string truncated = unpackedXp({SHIP});
    // Cuts the last 10-byte cell in half. The error names byte 16, where the cells start: 8 bytes
    // of version and layer count, then 8 of size.
    truncated.resize(truncated.size() - 5);
    std::string empty_layer;
    putInt(empty_layer, -1);
    putInt(empty_layer, 1);
    putInt(empty_layer, 0);
    putInt(empty_layer, 5);
    std::string huge;
    putInt(huge, -1);
    putInt(huge, 1);
    // The product of the two sides, 10,000,000,000, does not fit in 32 bits, and the layer must
    // still be refused with both sides named.
    putInt(huge, 100000);
    putInt(huge, 100000);
    std::string no_layers;
    putInt(no_layers, -1);
    putInt(no_layers, 0);
    const std::string packed = gzipped(unpackedXp({SHIP}));

    // Offsets in the errors count unpacked bytes. SHIP takes 16 bytes before its cells and 6 * 10
    // for them, so the extra xyz starts at byte 76. The last case unpacks to one byte more than
    // the limit, while its zeros pack small.
    const struct {
        const char* what;
        std::string packed;
        std::string error;
    } cases[] = {
        {"not gzip", "plain text", "not gzip data (incorrect header check)"},
        {"packing cut short", packed.substr(0, packed.size() / 2), "the packed data ends early"},
        {"cells cut short", gzipped(truncated),
         "at byte 16 (unpacked): the file ends inside layer 1's cells"},
        {"empty layer", gzipped(empty_layer),
         "at byte 8 (unpacked): layer 1 is 0 x 5 cells; 1 to 100000 cells are allowed"},
        {"layer too large", gzipped(huge),
         "at byte 8 (unpacked): layer 1 is 100000 x 100000 cells; 1 to 100000 cells are allowed"},
        {"no layers", gzipped(no_layers), "at byte 4 (unpacked): 0 layers; 1 to 64 are allowed"},
        {"bytes after the last layer", gzipped(unpackedXp({SHIP}) + "xyz"),
         "at byte 76 (unpacked): 3 bytes after the last layer"},
        {"a bomb", gzipped(std::string(MAX_XP_BYTES + 1, '\0')),
         "unpacks to more than 16777216 bytes"},
    };
    for (const auto& bad : cases) {
        XpPicture result;
        std::string error;
        EXPECT_FALSE(readXp(bad.packed, result, error)) << bad.what;
        EXPECT_EQ(error, bad.error) << bad.what;
    }
}

} // namespace
} // namespace zv::test
