// Arbitrary bytes as a REXPaint picture (.xp): read as they are (gzip data,
// as a file holds them), and packed with gzip first, so that the reader of
// the unpacked layers meets every shape of input and not only the few that
// happen to be valid gzip. Never a crash, never more memory than the limit,
// and every picture read is one whose layers hold exactly their cells.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <zlib.h>

#include "engine/resources/detail/XpFile.h"

namespace {

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        std::abort();
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

void read(const std::string& packed) {
    zv::XpPicture picture;
    std::string error;
    if (!zv::readXp(packed, picture, error)) {
        if (error.empty()) std::abort();
        return;
    }
    if (picture.layers.empty() || picture.layers.size() > zv::MAX_XP_LAYERS) std::abort();
    for (const zv::XpLayer& layer : picture.layers) {
        const bool sane =
            layer.width >= 1 && layer.height >= 1 &&
            layer.width <= zv::MAX_XP_LAYER_CELLS / layer.height &&
            layer.cells.size() == static_cast<std::size_t>(layer.width) * layer.height;
        if (!sane) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    read(input);
    read(gzipped(input));
    return 0;
}
