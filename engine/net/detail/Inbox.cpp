/*
 * Unread bytes sit between begin and end of one reusable buffer: readFrom() appends at end,
 * takeFront() only advances begin, and the next read reclaims the space in front.
 */
#include "engine/net/detail/Inbox.h"

#include <cstring>

#include "engine/core/detail/PlatformSockets.h"

namespace zv {

namespace {

constexpr auto HEADER_BYTES = static_cast<std::size_t>(MESSAGE_HEADER_BYTES);

} // namespace

long Inbox::readFrom(int sock, std::size_t wanted) {
    if (begin == end) begin = end = 0;
    if (bytes.size() - end < wanted && begin > 0) {
        // Move what is left to the front rather than grow.
        std::memmove(bytes.data(), bytes.data() + begin, end - begin);
        // Needs the old begin, so begin is zeroed after it.
        end -= begin;
        begin = 0;
    }
    if (bytes.size() - end < wanted) bytes.resize(end + wanted);
    const long got = platform::readSome(sock, bytes.data() + end, bytes.size() - end);
    if (got > 0) end += static_cast<std::size_t>(got);
    return got;
}

int32_t Inbox::frontLength() const {
    if (size() < HEADER_BYTES) return 0;
    int32_t length;
    // Copied because the header may start at an unaligned offset.
    std::memcpy(&length, bytes.data() + begin, sizeof length);
    return length;
}

bool Inbox::hasWholeMessage() const {
    const int32_t length = frontLength();
    // Without this bound, the 0 of an incomplete header would pass as a whole message.
    return length >= static_cast<int32_t>(HEADER_BYTES) &&
           size() >= static_cast<std::size_t>(length);
}

std::size_t Inbox::missing(int max_message) const {
    const int32_t length = frontLength();
    // Also catches negative lengths, so the subtraction cannot wrap; length 100 with 30 bytes here
    // gives 70.
    if (length > max_message || static_cast<int64_t>(size()) >= length) return 0;
    return static_cast<std::size_t>(length) - size();
}

void Inbox::takeFront(int32_t length, void* body) {
    std::memcpy(body, bytes.data() + begin + HEADER_BYTES,
                static_cast<std::size_t>(length) - HEADER_BYTES);
    begin += static_cast<std::size_t>(length);
}

} // namespace zv
