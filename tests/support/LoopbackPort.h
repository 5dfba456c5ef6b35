#pragma once
// Loopback servers for tests and benchmarks: a listening socket, or a free
// port (the system's pick for a socket that is then closed). Header-only,
// so the benchmarks can use it without the test support library.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zv::test {

// A socket listening on loopback, on the port the system picked (in port),
// with room for backlog connections it has not accepted.
inline int listenOnLoopback(int backlog, int& port) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(sock, backlog);
    socklen_t size = sizeof address;
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return sock;
}

inline int freeLoopbackPort() {
    int port = 0;
    ::close(listenOnLoopback(0, port));
    return port;
}

} // namespace zv::test
