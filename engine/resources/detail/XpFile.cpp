/*
 * Turns a packed .xp file into an XpPicture in two stages: the gzip data is inflated whole into
 * memory under a byte limit, then a cursor walks the result through version, layer count and
 * layers. The first problem ends the work with one line in error, and offsets named there count
 * unpacked bytes. readXpFile() puts a size-limited file read in front of readXp(). After a failure
 * the picture may be partly filled, so it is meaningful only when true is returned.
 */
#include "engine/resources/detail/XpFile.h"

#include <cstring>
#include <fstream>

#include <zlib.h>

#include "engine/core/detail/Platform.h"

namespace zv {

namespace {

// Bytes of one cell: the glyph, then three foreground and three background bytes.
constexpr std::size_t CELL_BYTES = 10;

// gzip's inflation, stopped at MAX_XP_BYTES. False with the reason.
bool unpack(const std::string& packed, std::string& bytes, std::string& error) {
    z_stream stream;
    // Zeroed allocator fields make zlib use its own default allocation.
    std::memset(&stream, 0, sizeof stream);
    // 16: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = "cannot unpack: zlib did not start";
        return false;
    }
    // zlib's input pointer is not const by default, but inflate() only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    char chunk[16384];
    int result = Z_OK;
    // Each turn yields at most one chunk. When the input runs out early, inflate() can make no
    // progress and returns Z_BUF_ERROR, so truncated data ends the loop too.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        bytes.append(chunk, sizeof chunk - stream.avail_out);
        // Tested after every chunk, so a small file that expands enormously overshoots the limit
        // by at most one chunk.
        if (bytes.size() > MAX_XP_BYTES) {
            error = "unpacks to more than " + std::to_string(MAX_XP_BYTES) + " bytes";
            inflateEnd(&stream);
            return false;
        }
    }
    inflateEnd(&stream);
    if (result == Z_STREAM_END) return true;
    error = result == Z_BUF_ERROR
                ? "the packed data ends early"
                : std::string("not gzip data (") + (stream.msg ? stream.msg : "zlib error") + ")";
    return false;
}

// Reads the unpacked bytes in order, little-endian.
class XpBytes {
  public:
    // Keeps a reference, so the string must outlive the reader.
    explicit XpBytes(const std::string& init_bytes) : bytes(init_bytes) {}

    std::size_t getOffset() const { return offset; }
    // Cannot wrap below zero as long as offset stays within bytes: readInt() checks for itself,
    // readColor() relies on its caller.
    std::size_t left() const { return bytes.size() - offset; }
    bool readInt(int32_t& value) {
        if (left() < 4) return false;
        uint32_t bits = 0;
        // Starts at the highest byte: 2C 01 00 00 builds up as 0, 0, 1, then 0x12C, which is 300.
        for (int i = 3; i >= 0; i--)
            bits = bits << 8 | static_cast<unsigned char>(bytes[offset + i]);
        offset += 4;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // Has no length check: readLayer() makes sure that all cells are present before the first
    // call.
    sf::Color readColor() {
        const auto byte = [this](std::size_t i) {
            return static_cast<sf::Uint8>(static_cast<unsigned char>(bytes[offset + i]));
        };
        const sf::Color color(byte(0), byte(1), byte(2));
        offset += 3;
        return color;
    }

  private:
    const std::string& bytes;
    std::size_t offset = 0;
};

std::string at(std::size_t offset, const std::string& what) {
    return "at byte " + std::to_string(offset) + " (unpacked): " + what;
}

bool readLayer(XpBytes& in, int number, XpLayer& layer, std::string& error) {
    const std::size_t start = in.getOffset();
    int32_t width = 0;
    int32_t height = 0;
    const std::string name = "layer " + std::to_string(number);
    if (!in.readInt(width) || !in.readInt(height)) {
        error = at(start, "the file ends before " + name + "'s size");
        return false;
    }
    // Dividing avoids overflow in width x height, and height is known to be positive by then. With
    // height 300 the quotient is 333, so width 333 (99900 cells) passes and 334 (100200) is
    // refused.
    if (width < 1 || height < 1 || width > MAX_XP_LAYER_CELLS / height) {
        error = at(start, name + " is " + std::to_string(width) + " x " + std::to_string(height) +
                              " cells; 1 to " + std::to_string(MAX_XP_LAYER_CELLS) +
                              " cells are allowed");
        return false;
    }
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // An 80 x 25 layer needs 20000 bytes here. Checking before the cells are allocated keeps a
    // false size from costing memory, and lets the loop below ignore readInt()'s result.
    if (in.left() < cells * CELL_BYTES) {
        error = at(in.getOffset(), "the file ends inside " + name + "'s cells");
        return false;
    }
    layer.width = width;
    layer.height = height;
    layer.cells.assign(cells, XpCell());
    // The file lists the cells column by column.
    for (int x = 0; x < width; x++) {
        for (int y = 0; y < height; y++) {
            // Turns columns into rows: in a layer 3 wide and 2 high, the file's second cell (x 0,
            // y 1) goes to index 3 and its third (x 1, y 0) to index 1.
            XpCell& cell = layer.cells[static_cast<std::size_t>(y) * width + x];
            int32_t glyph = 0;
            in.readInt(glyph);
            cell.glyph = static_cast<uint32_t>(glyph);
            cell.foreground = in.readColor();
            cell.background = in.readColor();
        }
    }
    return true;
}

} // namespace

// The casts matter where char is signed, as 0x8b would then compare as a negative number.
bool looksLikeXp(const std::string& start) {
    return start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0x1f &&
           static_cast<unsigned char>(start[1]) == 0x8b;
}

bool readXp(const std::string& packed, XpPicture& picture, std::string& error) {
    std::string bytes;
    if (!unpack(packed, bytes, error)) return false;
    XpBytes in(bytes);
    int32_t layer_count = 0;
    if (!in.readInt(picture.version) || !in.readInt(layer_count)) {
        error = at(0, "the file ends before its version and layer count");
        return false;
    }
    if (layer_count < 1 || layer_count > MAX_XP_LAYERS) {
        // The layer count follows the four-byte version, hence byte 4.
        error = at(4, std::to_string(layer_count) + " layers; 1 to " +
                          std::to_string(MAX_XP_LAYERS) + " are allowed");
        return false;
    }
    picture.layers.assign(static_cast<std::size_t>(layer_count), XpLayer());
    for (int i = 0; i < layer_count; i++)
        if (!readLayer(in, i + 1, picture.layers[static_cast<std::size_t>(i)], error)) return false;
    // The layers must use up the data exactly; leftover bytes fail the file.
    if (in.left() > 0) {
        error = at(in.getOffset(), std::to_string(in.left()) + " bytes after the last layer");
        return false;
    }
    return true;
}

bool readXpFile(const std::string& filename, XpPicture& picture, std::string& error) {
    std::ifstream file;
    // An irregular file is never opened, so it ends in the same error as a missing one.
    if (!platform::isIrregularFile(filename)) file.open(filename, std::ios::binary);
    if (!file.is_open()) {
        error = "cannot open the file";
        return false;
    }
    // Packed data is never larger than what it unpacks to, give or take its
    // headers: a larger file is refused before it is held in memory.
    std::string packed(MAX_XP_BYTES + 1, '\0');
    // Asks for one byte beyond the limit, so a file that is too large shows itself by filling the
    // buffer. A smaller one ends the read early, which is expected: gcount() gives its real
    // length.
    file.read(packed.data(), static_cast<std::streamsize>(packed.size()));
    packed.resize(static_cast<std::size_t>(file.gcount()));
    if (packed.size() > MAX_XP_BYTES) {
        error = "the file is larger than " + std::to_string(MAX_XP_BYTES) + " bytes";
        return false;
    }
    return readXp(packed, picture, error);
}

} // namespace zv
