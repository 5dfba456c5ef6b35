#include "engine/replication/detail/Inflater.h"

#include <algorithm>

namespace zv::detail {

namespace {

// Out room taken at a time: most messages fit at once.
constexpr std::size_t CHUNK = 16384;

} // namespace

Inflater::Inflater() {
    inflateInit(&stream);
}

Inflater::~Inflater() {
    inflateEnd(&stream);
}

bool Inflater::inflate(std::string_view bytes, std::string& out, std::size_t max_bytes,
                       std::string& error) {
    out.clear();
    if (broken) return fail("the stream broke before", error);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    // Room for one byte more than allowed tells a message too long.
    const std::size_t room = max_bytes + 1;
    // Until every byte is in and zlib holds nothing back: a full out buffer
    // may mean more waits inside.
    do {
        const std::size_t had = out.size();
        out.resize(std::min(room, had + CHUNK));
        stream.next_out = reinterpret_cast<Bytef*>(&out[had]);
        stream.avail_out = static_cast<uInt>(out.size() - had);
        const uInt in_before = stream.avail_in;
        const int result = ::inflate(&stream, Z_SYNC_FLUSH);
        out.resize(out.size() - stream.avail_out);
        if (out.size() > max_bytes)
            return fail("a message inflates past " + std::to_string(max_bytes) + " bytes", error);
        const bool stuck = result == Z_BUF_ERROR && stream.avail_in == in_before &&
                           out.size() == had && stream.avail_in > 0;
        if ((result != Z_OK && result != Z_BUF_ERROR) || stuck)
            return fail(result == Z_STREAM_END ? "the stream ended" : "the bytes do not inflate",
                        error);
    } while (stream.avail_in > 0 || stream.avail_out == 0);
    return true;
}

bool Inflater::fail(std::string why, std::string& error) {
    broken = true;
    error = std::move(why);
    return false;
}

} // namespace zv::detail
