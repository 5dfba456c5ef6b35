#pragma once
/// \class zv::Inbox
/// The bytes a connection has read from its peer and nobody has taken yet,
/// framed into messages in memory: one read per frame brings in whatever
/// the socket holds, and the messages are then cut from this buffer without
/// asking the system again. Messages start with the 4-byte length header of
/// the NetworkManager.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/EventNetwork.h"

namespace zv {

class Inbox {
  public:
    /// One read of what the socket holds, into room for at least wanted
    /// bytes: as platform::readSome() answers.
    long readFrom(int sock, std::size_t wanted);
    /// Bytes read and not yet taken.
    std::size_t size() const { return end - begin; }
    /// The length the front message's header announces, header included;
    /// 0 while fewer than 4 bytes are here.
    int32_t frontLength() const;
    /// Whether the whole front message is here.
    bool hasWholeMessage() const;
    /// Bytes of the front message still to come, when its header is here and
    /// announces at most max_message bytes; else 0.
    std::size_t missing(int max_message) const;
    /// Copies the body of the front message, length bytes long with its
    /// header and whole in the inbox, and drops the message.
    void takeFront(int32_t length, void* body);

  private:
    std::vector<char> bytes;
    std::size_t begin = 0;
    std::size_t end = 0;
};

} // namespace zv
