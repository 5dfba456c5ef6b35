#pragma once
/// \class zv::detail::Inflater
/// The reading end of a Deflater's stream: it takes the messages in the
/// order they were written and gives each back. The bytes come from a
/// peer, so what one message may inflate to is bounded, and a stream that
/// went wrong once stays wrong: nothing after it can be read.

#include <string>
#include <string_view>
#include <zlib.h>

namespace zv::detail {

class Inflater {
  public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    /// The message the bytes carry, in out (replacing what it held). False,
    /// with the reason in error, when they are no part of a deflate stream,
    /// or the message would be longer than max_bytes; the stream is then
    /// broken for good.
    bool inflate(std::string_view bytes, std::string& out, std::size_t max_bytes,
                 std::string& error);

  private:
    bool fail(std::string why, std::string& error);

    z_stream stream{};
    bool broken = false;
};

} // namespace zv::detail
