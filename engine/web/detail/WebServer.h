#pragma once
/// \class zv::WebServer
/// The web display's server: HTTP for a fixed set of files held in memory
/// (no request path reaches the file system) and a WebSocket at
/// SOCKET_PATH, to which pages connect. It runs on the game loop's thread:
/// poll() does what the network has ready and returns, never waiting, and
/// what happened comes out as events (a page opened, sent a message, went),
/// to be taken with nextEvent(). Built on Boost.Beast.
///
/// Hostile clients are kept within limits: connections at once, the size of
/// a request's header (REQUEST_HEADER_LIMIT) and of a page's message
/// (MAX_PAGE_MESSAGE), and the time a request may take or a page may leave
/// what it was sent unread (timeout). A WebSocket is accepted only from a
/// page of this server's own origin, and only for a Host that is an IP
/// address or localhost (a name that resolves to this machine is how
/// another site's page would reach it).

#include <cstddef>
#include <memory>
#include <string>

namespace zv {

/// What happened to a page.
struct PageEvent {
    enum Kind { OPENED, MESSAGE, CLOSED };
    Kind kind = OPENED;
    /// A number no other page of this server has had.
    int page = 0;
    /// MESSAGE: the binary message as sent.
    std::string bytes;
};

/// Why a page is closed, which it tells its player.
enum class PageClose {
    GAME_OVER,   ///< the game has ended
    FULL,        ///< as many pages as may watch already do
    BAD_MESSAGE, ///< it sent what no page of ours sends
};

struct WebLimits {
    /// Connections held at once: pages and file requests together.
    int connections = 32;
    /// Milliseconds a request may take to arrive, or a page may leave what
    /// it was sent unread, before the connection is dropped.
    int timeout_ms = 10000;
    /// Bytes a page may fall behind: the system's buffer for what is sent
    /// to it holds this much, so a page that stops reading is soon seen to,
    /// and the server's queue for it four times as much (or one message of
    /// any size), past which it is dropped.
    std::size_t backlog = 262144;
};

class WebServer {
  public:
    static constexpr const char* SOCKET_PATH = "/play";
    static constexpr std::size_t REQUEST_HEADER_LIMIT = 8192;

    WebServer();
    ~WebServer();

    /// Serves body at path ("/index.html"; "/" is "/index.html") with its
    /// content type. Only files added here are served.
    void addFile(const std::string& path, const std::string& content_type, std::string body);
    /// Listens on an IPv4 address and a port (0: any free one). 0, or -1
    /// after logging why not.
    int open(const std::string& address, int port, const WebLimits& limits);
    /// The port listened on.
    int getPort() const;
    /// Closes every page, telling it why, waits a moment at most for them
    /// to hear it, and stops listening.
    void close(PageClose why);

    /// Does what the network has ready, without waiting.
    void poll();
    /// Takes the next event into event; false when there is none.
    bool nextEvent(PageEvent& event);

    /// Queues a message for a page that is open; one shared by many pages
    /// is held once.
    void send(int page, const std::shared_ptr<const std::string>& message);
    /// Bytes queued for the page and not yet written.
    std::size_t queued(int page) const;
    /// Closes one page, telling it why; a CLOSED event follows.
    void closePage(int page, PageClose why);
    /// The address a page connected from, for the log.
    std::string addressOf(int page) const;

    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace zv
