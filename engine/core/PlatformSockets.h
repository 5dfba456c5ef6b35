#pragma once
/// \file
/// The operating system's TCP sockets, in one place so the network manager
/// never sees the platform. Sockets are POSIX file descriptors: -1 is "no
/// socket", and 0 is as valid as any other descriptor. Every connection
/// socket is non-blocking and sends without delay (no Nagle batching).
/// A failing call returns -1 and leaves its code for lastSocketError().

#include <cstddef>
#include <string>

namespace zv::platform {

/// The descriptor of no socket.
constexpr int NO_SOCKET = -1;

/// What pollSocket() saw, as bits: bytes are waiting, or the peer hung up.
constexpr int SOCKET_READABLE = 1;
/// What pollSocket() saw, as bits: the peer will send nothing more (closed,
/// reset or failed).
constexpr int SOCKET_HUNG_UP = 2;

/// A non-blocking listening socket with SO_REUSEADDR, bound to a numeric or
/// named address and a port ("0" lets the system pick one).
int listenOn(const std::string& address, const std::string& port);
/// The port a socket is bound to, or -1.
int localPort(int sock);
/// A connection to host and port, made before returning (this waits for
/// the peer's answer), then made non-blocking.
int connectTo(const std::string& host, const std::string& port);
/// A connection waiting on the listening socket, or -1; wouldBlock() of the
/// error code tells "nobody waiting" from real errors.
int acceptOn(int listener);
/// Whether a code of lastSocketError() only says the call would have had to
/// wait.
bool wouldBlock(int code);

/// Readiness right now, without waiting: SOCKET_READABLE and SOCKET_HUNG_UP
/// bits, or -1 on an error.
int pollSocket(int sock);
/// The number of bytes that can be read without blocking, or -1.
int bytesReadable(int sock);
/// Copies up to size waiting bytes without taking them; the count, or -1.
int peekBytes(int sock, void* buffer, int size);
/// Takes first_size bytes into first, then second_size into second, all
/// known to be waiting; the count taken (short only when the peer went
/// away), or -1.
long receiveBytes(int sock, void* first, std::size_t first_size, void* second,
                  std::size_t second_size);
/// Writes as much of first then second as the socket takes at once; never
/// blocks, never raises SIGPIPE. The count written (0 when the socket's
/// buffer is full), or -1.
long sendBytes(int sock, const void* first, std::size_t first_size, const void* second,
               std::size_t second_size);
/// The socket's receive buffer in bytes, or -1.
int receiveBufferSize(int sock);
/// Asks for a receive buffer of at least this many bytes; the system may
/// grant less.
void requestReceiveBuffer(int sock, int bytes);
/// Closes the socket: 0, or -1 on an error.
int closeSocket(int sock);

/// The code of the last failed call above.
int lastSocketError();
/// The system's text for a code of lastSocketError().
std::string socketErrorText(int code);

} // namespace zv::platform
