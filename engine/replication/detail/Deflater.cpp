#include "engine/replication/detail/Deflater.h"

namespace zv::detail {

namespace {

// Out room a message needs beyond its own length when nothing compresses:
// zlib's stored blocks and the flush marker.
constexpr std::size_t SLACK = 64;

} // namespace

Deflater::Deflater(int level) {
    deflateInit(&stream, level);
}

Deflater::~Deflater() {
    deflateEnd(&stream);
}

void Deflater::deflate(std::string_view message, std::string& out) {
    out.resize(deflateBound(&stream, static_cast<uLong>(message.size())) + SLACK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(message.data()));
    stream.avail_in = static_cast<uInt>(message.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    // With room for the bound, one call takes it all and flushes.
    ::deflate(&stream, Z_SYNC_FLUSH);
    out.resize(out.size() - stream.avail_out);
}

} // namespace zv::detail
