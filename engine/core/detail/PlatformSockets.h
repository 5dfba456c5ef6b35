#pragma once
/// \file
/// The operating system's TCP sockets, in one place so the network's socket
/// transport never sees the platform. Sockets are POSIX file descriptors: -1 is "no
/// socket", and 0 is as valid as any other descriptor. Every connection
/// socket is non-blocking and sends without delay (no Nagle batching).
/// A failing call returns -1 and leaves its code for lastSocketError().

#include <cstddef>
#include <string>

namespace zv::platform {

/// The descriptor of no socket.
constexpr int NO_SOCKET = -1;

/// A non-blocking listening socket with SO_REUSEADDR, bound to a numeric or
/// named address and a port ("0" lets the system pick one).
int listenOn(const std::string& address, const std::string& port);
/// The port a socket is bound to, or -1.
int localPort(int sock);
/// Starts a connection to host and port without waiting for the peer: the
/// new socket, whose connect completes (or fails) later, see connectResult().
/// When the connect failed at once, failed_with holds the code and the
/// socket is still returned, so the caller reports it like a later failure.
/// -1 when no socket was made (the host cannot be looked up). A numeric
/// address is never looked up; a name is, and that may wait for the resolver.
int startConnect(const std::string& host, const std::string& port, int& failed_with);
/// How a started connect stands, without waiting: 0 connected, 1 still
/// under way, -1 failed (the code in lastSocketError()).
int connectResult(int sock);
/// A connection waiting on the listening socket, or -1; wouldBlock() of the
/// error code tells "nobody waiting" from real errors.
int acceptOn(int listener);
/// Whether a code of lastSocketError() only says the call would have had to
/// wait.
bool wouldBlock(int code);
/// Whether a code of lastSocketError() says the peer reset the connection.
bool isReset(int code);

/// The number of bytes that can be read without blocking, or -1.
int bytesReadable(int sock);
/// One read of up to size waiting bytes: the count, 0 when the peer has
/// finished sending, -1 on an error or when nothing waits (wouldBlock()).
long readSome(int sock, void* buffer, std::size_t size);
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
