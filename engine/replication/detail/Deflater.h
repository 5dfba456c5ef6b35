#pragma once
/// \class zv::detail::Deflater
/// One direction of a compressed connection: the messages written into it
/// are deflated as one stream (zlib), so each is told in the words of all
/// those before it, and each is flushed whole (Z_SYNC_FLUSH) so the other
/// side reads it from its own bytes and those that came before. A message
/// much like the last, as a step's changes are, costs a fraction of its
/// text. The Inflater on the other side must take every message, in order.

#include <string>
#include <string_view>
#include <zlib.h>

namespace zv::detail {

/// zlib's level 1: a step's changes are small and alike, and the fastest
/// level finds the repeats that matter (names of attributes, ids, the
/// numbers of the step before) in 7 us a step of a full wave; level 6
/// saves a quarter more bytes for four times the time
/// (bench/replication_stream).
constexpr int DEFLATE_LEVEL = 1;

class Deflater {
  public:
    explicit Deflater(int level = DEFLATE_LEVEL);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    /// The bytes that carry message, in out (replacing what it held).
    void deflate(std::string_view message, std::string& out);

  private:
    z_stream stream{};
};

} // namespace zv::detail
