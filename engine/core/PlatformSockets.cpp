/*
 * Wraps the system's stream-socket calls so that callers deal in descriptors, byte counts and -1
 * for failure. Failures that are reported pass through fail(), which keeps the code for
 * lastSocketError(); a success doesn't reset it, so read it only right after a failed call.
 * listenOn() and connectTo() both resolve a name and try its addresses in turn, differing in the
 * function that opens one. Sockets made here are handed out non-blocking and closed on exec, and
 * the caller ends them with closeSocket().
 */
#include "engine/core/PlatformSockets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace zv::platform {

namespace {

// errno of the last failed call, or a (negative) getaddrinfo() code.
int last_error = 0;

// Returns -1 so that a caller can record the code and report failure in one statement.
int fail(int code) {
    last_error = code;
    return -1;
}

int failWithErrno() {
    return fail(errno);
}

// Closes sock after a failure without losing the failure's code.
int failAndClose(int sock) {
    const int code = errno;
    ::close(sock);
    return fail(code);
}

// The addresses host and port name, for stream sockets; nullptr on failure.
addrinfo* resolve(const std::string& host, const std::string& port, int flags) {
    addrinfo hints{};
    // Lets both IPv4 and IPv6 addresses into the list.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* p_found = nullptr;
    // An empty host is passed as null, which gives the wildcard address with AI_PASSIVE and the
    // loopback address without it. Both callers set AI_NUMERICSERV, so the port must be digits,
    // not a service name.
    const int code =
        getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &p_found);
    if (code != 0) {
        // EAI_SYSTEM leaves the real reason in errno.
        fail(code == EAI_SYSTEM ? errno : code);
        return nullptr;
    }
    return p_found;
}

// Game messages are small and should leave at once, not wait to be batched.
void sendWithoutDelay(int sock) {
    const int on = 1;
    // The result is ignored because the socket works without the option, only with more delay.
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int listenOnAddress(const addrinfo& address) {
    const int sock =
        socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (sock == -1) return failWithErrno();
    // A restarted server can bind at once, without waiting out old connections.
    const int on = 1;
    if (setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == -1 ||
        bind(sock, address.ai_addr, address.ai_addrlen) == -1 || listen(sock, SOMAXCONN) == -1)
        return failAndClose(sock);
    return sock;
}

int connectToAddress(const addrinfo& address) {
    const int sock = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, 0);
    if (sock == -1) return failWithErrno();
    // The socket is still blocking here, so the call waits until the connection stands or fails;
    // it turns non-blocking only afterwards.
    if (connect(sock, address.ai_addr, address.ai_addrlen) == -1) return failAndClose(sock);
    // F_SETFL replaces the whole set of status flags, so the present ones are read first and kept.
    const int flags = fcntl(sock, F_GETFL);
    if (flags == -1 || fcntl(sock, F_SETFL, flags | O_NONBLOCK) == -1) return failAndClose(sock);
    sendWithoutDelay(sock);
    return sock;
}

// The first address of the list that open() makes a socket of.
template <typename Open> int firstThatOpens(addrinfo* p_list, Open open) {
    int sock = -1;
    // When no address opens, last_error holds the code of the last one tried. The list is freed
    // only after the loop, since open() reads from its entries.
    for (const addrinfo* p_a = p_list; p_a && sock == -1; p_a = p_a->ai_next)
        sock = open(*p_a);
    freeaddrinfo(p_list);
    return sock;
}

// Moves the message's parts past the first bytes bytes, after a short read.
void skipPast(msghdr& message, std::size_t bytes) {
    // With parts of 10 and 20 bytes and 15 read, the first part is dropped, 5 bytes remain to
    // skip, and the second part then starts at its byte 5 with 15 left. The >= also drops parts of
    // length zero.
    while (message.msg_iovlen > 0 && bytes >= message.msg_iov->iov_len) {
        bytes -= message.msg_iov->iov_len;
        message.msg_iov++;
        message.msg_iovlen--;
    }
    if (message.msg_iovlen == 0) return;
    message.msg_iov->iov_base = static_cast<char*>(message.msg_iov->iov_base) + bytes;
    message.msg_iov->iov_len -= bytes;
}

} // namespace

int listenOn(const std::string& address, const std::string& port) {
    addrinfo* p_list = resolve(address, port, AI_PASSIVE | AI_NUMERICSERV);
    if (!p_list) return -1;
    return firstThatOpens(p_list, listenOnAddress);
}

int localPort(int sock) {
    // Large enough for an address of either family; ss_family then tells which one was filled in.
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == -1)
        return failWithErrno();
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return fail(EAFNOSUPPORT);
}

int connectTo(const std::string& host, const std::string& port) {
    addrinfo* p_list = resolve(host, port, AI_NUMERICSERV);
    if (!p_list) return -1;
    return firstThatOpens(p_list, connectToAddress);
}

int acceptOn(int listener) {
    // On Linux an accepted socket doesn't inherit the listener's non-blocking flag, so it is asked
    // for here. With nobody waiting on a non-blocking listener this returns -1 with a code that
    // wouldBlock() recognises.
    const int sock = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (sock == -1) return failWithErrno();
    sendWithoutDelay(sock);
    return sock;
}

bool wouldBlock(int code) {
    // The two are equal on Linux, but POSIX allows them to differ.
    return code == EAGAIN || code == EWOULDBLOCK;
}

int pollSocket(int sock) {
    pollfd watch{sock, POLLIN | POLLRDHUP, 0};
    // The zero timeout makes this a check that never waits.
    if (poll(&watch, 1, 0) == -1) return failWithErrno();
    // poll() itself succeeds for a descriptor that isn't open and reports it only in revents.
    if (watch.revents & POLLNVAL) return fail(EBADF);
    int seen = 0;
    if (watch.revents & POLLIN) seen |= SOCKET_READABLE;
    // A hang-up or error also counts as readable, so a caller that reads on this flag still
    // collects the remaining data and then meets the end or the error.
    if (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) seen |= SOCKET_READABLE | SOCKET_HUNG_UP;
    return seen;
}

int bytesReadable(int sock) {
    int waiting = 0;
    if (ioctl(sock, FIONREAD, &waiting) == -1) return failWithErrno();
    return waiting;
}

int peekBytes(int sock, void* buffer, int size) {
    // MSG_PEEK leaves the bytes queued for the next read. An empty queue gives -1 with a code that
    // wouldBlock() accepts, while 0 for a nonzero size means the peer has finished sending.
    const ssize_t got = recv(sock, buffer, static_cast<std::size_t>(size), MSG_PEEK | MSG_DONTWAIT);
    if (got == -1) return failWithErrno();
    return static_cast<int>(got);
}

long receiveBytes(int sock, void* first, std::size_t first_size, void* second,
                  std::size_t second_size) {
    iovec parts[2] = {{first, first_size}, {second, second_size}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    const std::size_t wanted = first_size + second_size;
    std::size_t taken = 0;
    // Reads until both parts are full, the queue is empty or the peer has finished sending. The
    // last two both end the loop without an error, so a result of 0 doesn't tell them apart;
    // pollSocket() reports the hang-up.
    while (taken < wanted) {
        const ssize_t got = recvmsg(sock, &message, MSG_DONTWAIT);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            if (wouldBlock(errno)) break;
            return failWithErrno();
        }
        taken += static_cast<std::size_t>(got);
        skipPast(message, static_cast<std::size_t>(got));
    }
    return static_cast<long>(taken);
}

long sendBytes(int sock, const void* first, std::size_t first_size, const void* second,
               std::size_t second_size) {
    // iovec has no const form; sendmsg() only reads through these pointers.
    iovec parts[2] = {{const_cast<void*>(first), first_size},
                      {const_cast<void*>(second), second_size}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    for (;;) {
        // MSG_NOSIGNAL: a peer that went away is an error to report, not a
        // SIGPIPE that ends the program.
        const ssize_t sent = sendmsg(sock, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        // One successful call ends the loop even if it took only some of the bytes, so the caller
        // must send the rest later. A full send buffer gives 0, not -1.
        if (sent >= 0) return sent;
        if (errno == EINTR) continue;
        if (wouldBlock(errno)) return 0;
        return failWithErrno();
    }
}

int receiveBufferSize(int sock) {
    int bytes = 0;
    socklen_t size = sizeof bytes;
    if (getsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, &size) == -1) return failWithErrno();
    return bytes;
}

void requestReceiveBuffer(int sock, int bytes) {
    // Only a request: Linux caps the size and doubles it for its own bookkeeping, so asking for
    // 65536 makes receiveBufferSize() report 131072 where the limit allows it.
    setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

int closeSocket(int sock) {
    if (::close(sock) == -1) return failWithErrno();
    return 0;
}

int lastSocketError() {
    return last_error;
}

std::string socketErrorText(int code) {
    // getaddrinfo() codes are negative here and errno values positive, so the sign picks the right
    // message table.
    if (code < 0) return gai_strerror(code);
    return std::strerror(code);
}

} // namespace zv::platform
