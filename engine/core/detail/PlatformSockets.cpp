#include "engine/core/detail/PlatformSockets.h"

#include <cerrno>
#include <cstring>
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
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* p_found = nullptr;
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

// A non-blocking socket whose connect to the address has begun; failed_with
// is the code of a connect that failed at once.
int startConnectTo(const addrinfo& address, int& failed_with) {
    const int sock =
        socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (sock == -1) return failWithErrno();
    sendWithoutDelay(sock);
    failed_with = 0;
    if (connect(sock, address.ai_addr, address.ai_addrlen) == -1 && errno != EINPROGRESS)
        failed_with = errno;
    return sock;
}

// The first address of the list that open() makes a socket of.
template <typename Open> int firstThatOpens(addrinfo* p_list, Open open) {
    int sock = -1;
    for (const addrinfo* p_a = p_list; p_a && sock == -1; p_a = p_a->ai_next)
        sock = open(*p_a);
    freeaddrinfo(p_list);
    return sock;
}

} // namespace

int listenOn(const std::string& address, const std::string& port) {
    addrinfo* p_list = resolve(address, port, AI_PASSIVE | AI_NUMERICSERV);
    if (!p_list) return -1;
    return firstThatOpens(p_list, listenOnAddress);
}

int localPort(int sock) {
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

int startConnect(const std::string& host, const std::string& port, int& failed_with) {
    addrinfo* p_list = resolve(host, port, AI_NUMERICSERV);
    if (!p_list) return -1;
    // The first address only: trying the next ones would mean waiting for
    // each to fail.
    const int sock = startConnectTo(*p_list, failed_with);
    freeaddrinfo(p_list);
    return sock;
}

int connectResult(int sock) {
    pollfd watch{sock, POLLOUT, 0};
    const int ready = poll(&watch, 1, 0);
    if (ready == -1) return failWithErrno();
    if (ready == 0) return 1;
    int code = 0;
    socklen_t size = sizeof code;
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &code, &size) == -1) return failWithErrno();
    return code == 0 ? 0 : fail(code);
}

int acceptOn(int listener) {
    const int sock = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (sock == -1) return failWithErrno();
    sendWithoutDelay(sock);
    return sock;
}

bool wouldBlock(int code) {
    return code == EAGAIN || code == EWOULDBLOCK;
}

bool isReset(int code) {
    return code == ECONNRESET || code == EPIPE;
}

int bytesReadable(int sock) {
    int waiting = 0;
    if (ioctl(sock, FIONREAD, &waiting) == -1) return failWithErrno();
    return waiting;
}

long readSome(int sock, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = recv(sock, buffer, size, MSG_DONTWAIT);
        if (got >= 0) return got;
        if (errno != EINTR) return failWithErrno();
    }
}

long sendBytes(int sock, const void* first, std::size_t first_size, const void* second,
               std::size_t second_size) {
    iovec parts[2] = {{const_cast<void*>(first), first_size},
                      {const_cast<void*>(second), second_size}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    for (;;) {
        // MSG_NOSIGNAL: a peer that went away is an error to report, not a
        // SIGPIPE that ends the program.
        const ssize_t sent = sendmsg(sock, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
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
    if (code < 0) return gai_strerror(code);
    return std::strerror(code);
}

} // namespace zv::platform
