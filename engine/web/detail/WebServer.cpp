/*
 * Answers HTTP GET requests from an in-memory table and turns accepted upgrade requests into
 * WebSocket pages, all on one io_context that runs only inside poll() and close(). An accepted
 * socket starts as an HttpSession, which loops through read, onRead and respond until it ends or
 * moves its stream into a Page. Each pending handler of a session or page holds a shared pointer
 * to it, and that keeps it alive between calls. Pages report to the caller through the events
 * queue, which nextEvent() empties in order. The connection count is shared by both stages, so a
 * handover must neither raise nor lower it.
 */
#include "engine/web/detail/WebServer.h"

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/core/LogManager.h"
#include "engine/core/detail/Platform.h"
#include "engine/display/detail/WebProtocol.h"

namespace zv {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;

// How long close() waits for the pages to hear that the game has ended.
constexpr std::chrono::milliseconds CLOSE_WAIT{250};

struct File {
    std::string content_type;
    std::string body;
};

// What a page is told when it is closed: a close code of the WebSocket
// protocol and a reason its player reads.
websocket::close_reason closeReason(PageClose why) {
    // GAME_OVER takes the default branch. The browser sees both the numeric code and the short
    // reason text.
    switch (why) {
    case PageClose::FULL:
        return {websocket::close_code::try_again_later, "full"};
    case PageClose::BAD_MESSAGE:
        return {websocket::close_code::policy_error, "bad message"};
    default:
        return {websocket::close_code::going_away, "game over"};
    }
}

// The host name of a Host header: without its port, IPv6 brackets kept.
std::string hostName(beast::string_view host) {
    // "localhost:8080" becomes "localhost". In "[::1]:8080" the last colon is at 5, after the
    // bracket at 4, so the port goes; in "[::1]" the last colon is at 2, inside the brackets, so
    // nothing is cut.
    std::string name(host);
    const std::size_t bracket = name.rfind(']');
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket))
        name.erase(colon);
    return name;
}

// A page reached by address or as localhost: a name any other site can
// point at this machine (DNS rebinding) is not served.
bool isServedHost(beast::string_view host) {
    // The name must be exactly "localhost" or parse as an address; nothing is looked up. A missing
    // Host header arrives here as an empty string, fails the IPv4 parse and is refused.
    const std::string name = hostName(host);
    if (name == "localhost") return true;
    error_code ec;
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        asio::ip::make_address_v6(name.substr(1, name.size() - 2), ec);
    else
        asio::ip::make_address_v4(name, ec);
    return !ec;
}

std::string remoteAddress(const tcp::socket& socket) {
    // The peer may have gone already, and then the socket has no remote endpoint. The error_code
    // form gives a placeholder for the log instead of throwing.
    error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    return ec ? std::string("an unknown address") : remote.address().to_string();
}

// How a connection ends when its peer goes away without a word: a closed
// tab, a browser quit, a machine gone.
bool isPlainHangUp(const error_code& ec) {
    // operation_aborted covers operations cancelled by our own closing of the socket. A Beast
    // timeout is not in this list, so callers can still report it.
    return ec == websocket::error::closed || ec == asio::error::operation_aborted ||
           ec == asio::error::eof || ec == asio::error::connection_reset ||
           ec == asio::error::not_connected || ec == asio::error::broken_pipe ||
           ec == beast::http::error::end_of_stream;
}

int64_t nowMilliseconds() {
    return platform::nowMicroseconds() / 1000;
}

} // namespace

struct WebServer::Impl {
    struct Page;
    class HttpSession;

    explicit Impl() = default;

    void accept();
    void onAccept(error_code ec, tcp::socket socket);
    void opened(const std::shared_ptr<Page>& page);
    void closed(Page& page);
    void dropSlowPages();

    // Declared first so that it is destroyed last: the acceptor and the pages' sockets below are
    // bound to it.
    asio::io_context io;
    // Empty while the server is not listening; poll() and close() do nothing then.
    std::optional<tcp::acceptor> acceptor;
    WebLimits limits;
    // The transparent comparator lets a request path be looked up as a string view, without
    // building a std::string for it.
    std::map<std::string, File, std::less<>> files;
    std::deque<PageEvent> events;
    // Holds pages from the end of their WebSocket handshake until they are dropped. A page still
    // in its handshake is kept alive by its handler alone.
    std::map<int, std::shared_ptr<Page>> pages;
    // Raised once for each socket let in by onAccept(), and lowered once, by HttpSession::end() or
    // by closed(). The ended flags of the two classes keep it from being lowered twice.
    int connections = 0;
    // Only ever grows, so an event or call that carries the number of a page now gone cannot reach
    // a newer page.
    int next_page = 1;
    int port = 0;
};

// One page's WebSocket: a read always waiting, and a queue of messages
// written one after the other.
struct WebServer::Impl::Page : std::enable_shared_from_this<Page> {
    Page(Impl& owner, beast::tcp_stream&& stream, std::string from)
        : server(owner), socket(std::move(stream)), address(std::move(from)) {}

    void accept(http::request<http::empty_body> request);
    void read();
    void onRead(error_code ec);
    void send(const std::shared_ptr<const std::string>& message);
    void write();
    void close(PageClose why);
    void drop();

    Impl& server;
    websocket::stream<beast::tcp_stream> socket;
    std::string address;
    int id = 0;
    beast::flat_buffer incoming;
    std::deque<std::shared_ptr<const std::string>> outgoing;
    // Sum of the sizes in outgoing, including the message being written, which is subtracted only
    // when its write has succeeded.
    std::size_t queued = 0;
    // A WebSocket stream allows one write at a time: send() starts one only when this is false,
    // and the completion handler starts the next.
    bool writing = false;
    int64_t write_started = 0;
    // True once OPENED has been queued, which means a CLOSED event is owed when the connection
    // ends.
    bool open = false;
    // Set when the closing handshake starts: later messages are ignored and the rest of the queue
    // is not written.
    bool closing = false;
    // Set by the first drop(). Handlers that are cancelled by it call drop() again and find
    // nothing left to do.
    bool ended = false;
};

// A connection that asks for files, or to become a page's WebSocket.
class WebServer::Impl::HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    // The address is read from stream.socket(), as the socket argument has been moved from by
    // then. This relies on stream being declared before address.
    HttpSession(Impl& owner, tcp::socket&& socket)
        : server(owner), stream(std::move(socket)), address(remoteAddress(stream.socket())) {}

    void read();

  private:
    void onRead(error_code ec);
    bool upgrade(http::request<http::empty_body>& request);
    void respond(http::status status, const File* file, bool keep_alive);
    void end();

    Impl& server;
    beast::tcp_stream stream;
    std::string address;
    // Lives as long as the session, since a read may take in bytes of the next request along with
    // the current one.
    beast::flat_buffer buffer{WebServer::REQUEST_HEADER_LIMIT};
    std::optional<http::request_parser<http::empty_body>> parser;
    // Kept as a member because async_write works on it by reference until its handler runs.
    std::shared_ptr<http::response<http::string_body>> response;
    bool ended = false;
};

void WebServer::Impl::HttpSession::read() {
    // A Beast parser serves one message only, so each request on a kept connection gets a new one.
    // The deadline is set anew as well, and it also limits how long a kept connection may sit
    // idle.
    parser.emplace();
    parser->header_limit(WebServer::REQUEST_HEADER_LIMIT);
    stream.expires_after(std::chrono::milliseconds(server.limits.timeout_ms));
    http::async_read(stream, buffer, *parser,
                     [self = shared_from_this()](error_code ec, std::size_t) { self->onRead(ec); });
}

void WebServer::Impl::HttpSession::onRead(error_code ec) {
    LogManager& log = LogManager::getInstance();
    if (ec) {
        // A browser closing a connection it kept for later, or leaving one
        // it opened ahead unused until the time limit, is no news.
        if (!isPlainHangUp(ec) && parser->got_some())
            log.writeLog("WebServer: Warning! A request from %s was refused: %s.", address.c_str(),
                         ec.message().c_str());
        end();
        return;
    }
    http::request<http::empty_body> request = parser->release();
    if (websocket::is_upgrade(request)) {
        // After a successful upgrade the stream has been moved out of this session, so nothing
        // here may use it any more.
        if (upgrade(request)) return;
        respond(http::status::forbidden, nullptr, false);
        return;
    }
    if (request.method() != http::verb::get) {
        respond(http::status::method_not_allowed, nullptr, false);
        return;
    }
    if (!isServedHost(request[http::field::host])) {
        log.writeLog("WebServer: Warning! A request from %s for the host '%s' was refused.",
                     address.c_str(),
                     std::string(request[http::field::host]).substr(0, 64).c_str());
        respond(http::status::forbidden, nullptr, false);
        return;
    }
    beast::string_view path = request.target();
    // "/index.html?v=2" has its '?' at 11 and becomes "/index.html"; "/?v=2" becomes "/" and then
    // "/index.html". Without a '?' the whole target is kept.
    path = path.substr(0, path.find('?'));
    if (path == "/") path = "/index.html";
    const auto file = server.files.find(path);
    respond(file == server.files.end() ? http::status::not_found : http::status::ok,
            file == server.files.end() ? nullptr : &file->second, request.keep_alive());
}

// Hands the connection to a page when the request may open one.
bool WebServer::Impl::HttpSession::upgrade(http::request<http::empty_body>& request) {
    LogManager& log = LogManager::getInstance();
    const beast::string_view host = request[http::field::host];
    const std::string origin(request[http::field::origin]);
    if (request.target() != WebServer::SOCKET_PATH || !isServedHost(host) ||
        origin != "http://" + std::string(host)) {
        log.writeLog("WebServer: Warning! A WebSocket from %s for '%s' with the origin '%s' was "
                     "refused.",
                     address.c_str(), std::string(request.target()).substr(0, 64).c_str(),
                     origin.substr(0, 64).c_str());
        return false;
    }
    // The deadline set in read() would travel with the stream and cut the page off later. The
    // WebSocket's own timeouts, set in Page::accept(), take its place.
    stream.expires_never();
    auto page = std::make_shared<Page>(server, std::move(stream), address);
    // The connection is the page's now: it counts there.
    ended = true;
    page->accept(std::move(request));
    return true;
}

void WebServer::Impl::HttpSession::respond(http::status status, const File* file, bool keep_alive) {
    response = std::make_shared<http::response<http::string_body>>(status, 11);
    response->set(http::field::server, "Zorvane");
    response->set(http::field::cache_control, "no-cache");
    response->set("X-Content-Type-Options", "nosniff");
    response->set("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
    if (file) {
        response->set(http::field::content_type, file->content_type);
        // Copied, so the response does not depend on the file table while it is being written.
        response->body() = file->body;
    } else {
        response->set(http::field::content_type, "text/plain");
        response->body() = std::string(http::obsolete_reason(status)) + "\n";
    }
    response->keep_alive(keep_alive);
    // Sets the Content-Length from the body, so it has to come after the body is filled in.
    response->prepare_payload();
    // A fresh limit for the write: a client that does not take its response is cut off as well.
    // The next request is read only after this write has finished, so response is never replaced
    // while in use.
    stream.expires_after(std::chrono::milliseconds(server.limits.timeout_ms));
    http::async_write(stream, *response,
                      [self = shared_from_this(), keep_alive](error_code ec, std::size_t) {
                          if (ec || !keep_alive) {
                              self->end();
                              return;
                          }
                          self->read();
                      });
}

void WebServer::Impl::HttpSession::end() {
    // Also true after a handover to a Page, when both the stream and the count belong to the page.
    if (ended) return;
    ended = true;
    error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.close();
    server.connections--;
}

void WebServer::Impl::Page::accept(http::request<http::empty_body> request) {
    const int timeout = server.limits.timeout_ms;
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::milliseconds(timeout);
    timeouts.idle_timeout = std::chrono::milliseconds(timeout);
    // The stream pings a quiet peer before the idle limit runs out, so a page that merely has
    // nothing to say stays connected, while one that no longer answers times out.
    timeouts.keep_alive_pings = true;
    socket.set_option(timeouts);
    socket.read_message_max(web::MAX_PAGE_MESSAGE);
    // A fixed buffer: the system would grow it to megabytes for a page that
    // does not read, and the page would see frames seconds old.
    error_code ignored;
    beast::get_lowest_layer(socket).socket().set_option(
        asio::socket_base::send_buffer_size(static_cast<int>(server.limits.backlog)), ignored);
    socket.binary(true);
    socket.async_accept(request, [self = shared_from_this()](error_code ec) {
        if (ec) {
            LogManager::getInstance().writeLog(
                "WebServer: Warning! A WebSocket from %s failed: %s.", self->address.c_str(),
                ec.message().c_str());
            // The page was never announced, so this only closes the socket and lowers the
            // connection count; no event is queued.
            self->drop();
            return;
        }
        // Before the first read, so that the page has its number and OPENED stands ahead of any
        // MESSAGE from it.
        self->server.opened(self);
        self->read();
    });
}

void WebServer::Impl::Page::read() {
    socket.async_read(
        incoming, [self = shared_from_this()](error_code ec, std::size_t) { self->onRead(ec); });
}

void WebServer::Impl::Page::onRead(error_code ec) {
    if (ec) {
        // The WebSocket tears its connection down itself when a frame
        // breaks the protocol (a client's frame unmasked, say), and tells
        // only of the closed descriptor.
        if (ec == asio::error::bad_descriptor)
            LogManager::getInstance().writeLog(
                "WebServer: Warning! A page from %s broke the WebSocket protocol: closed.",
                address.c_str());
        else if (!isPlainHangUp(ec) && !closing)
            LogManager::getInstance().writeLog("WebServer: Warning! A page from %s was closed: %s.",
                                               address.c_str(), ec.message().c_str());
        drop();
        return;
    }
    if (!socket.got_binary()) {
        LogManager::getInstance().writeLog(
            "WebServer: Warning! A page from %s sent a text message: closed.", address.c_str());
        incoming.clear();
        close(PageClose::BAD_MESSAGE);
        return;
    }
    PageEvent event;
    event.kind = PageEvent::MESSAGE;
    event.page = id;
    event.bytes = beast::buffers_to_string(incoming.data());
    // async_read appends to the buffer; without this the next message would begin with the bytes
    // of this one.
    incoming.clear();
    server.events.push_back(std::move(event));
    read();
}

// Queues the message, or drops a page too far behind. With a backlog of 262144 the limit is
// 1048576 bytes: a message of 2000000 bytes is accepted on an empty queue, but the next one, if
// that is still unwritten, finds 2000000 queued and the page is dropped.
void WebServer::Impl::Page::send(const std::shared_ptr<const std::string>& message) {
    if (closing || ended) return;
    // Checked before the message is added: one message of any size fits
    // (a whole screen may be larger than the backlog).
    const bool fits = queued <= 4 * server.limits.backlog;
    queued += message->size();
    outgoing.push_back(message);
    if (!fits) {
        LogManager::getInstance().writeLog(
            "WebServer: Warning! A page from %s fell %zu bytes behind: dropped.", address.c_str(),
            queued);
        drop();
        return;
    }
    if (!writing) write();
}

// Sends the front message and then, from its own handler, the one after it until the queue is
// empty. The queue must not be empty and no write may be under way when it is called.
void WebServer::Impl::Page::write() {
    writing = true;
    write_started = nowMilliseconds();
    socket.async_write(asio::buffer(*outgoing.front()),
                       [self = shared_from_this()](error_code ec, std::size_t) {
                           self->writing = false;
                           if (ec) {
                               self->drop();
                               return;
                           }
                           self->queued -= self->outgoing.front()->size();
                           self->outgoing.pop_front();
                           if (!self->outgoing.empty() && !self->closing) self->write();
                       });
}

// Starts the closing handshake and returns. The page stays in the map, and its CLOSED event comes
// only when the handshake has ended, well or badly, and drop() runs.
void WebServer::Impl::Page::close(PageClose why) {
    if (closing || ended) return;
    closing = true;
    socket.async_close(closeReason(why), [self = shared_from_this()](error_code) { self->drop(); });
}

// The connection ends at once, whatever is under way on it.
void WebServer::Impl::Page::drop() {
    if (ended) return;
    ended = true;
    beast::get_lowest_layer(socket).close();
    outgoing.clear();
    queued = 0;
    server.closed(*this);
}

void WebServer::Impl::accept() {
    // The handler holds a plain pointer to Impl, so close() has to let the cancelled accept run
    // before Impl is destroyed.
    acceptor->async_accept(
        [this](error_code ec, tcp::socket socket) { onAccept(ec, std::move(socket)); });
}

void WebServer::Impl::onAccept(error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor || !acceptor->is_open()) return;
    if (!ec) {
        // With a limit of 32, the 33rd connection finds the count at 32 and is closed without an
        // answer. Accepting goes on, so places freed later can be taken.
        if (connections >= limits.connections) {
            LogManager::getInstance().writeLog(
                "WebServer: Warning! %d connections are open already: one from %s was refused.",
                connections, remoteAddress(socket).c_str());
            error_code ignored;
            socket.close(ignored);
        } else {
            connections++;
            // The temporary pointer is gone after this statement; the handler started by read() is
            // what keeps the session.
            std::make_shared<HttpSession>(*this, std::move(socket))->read();
        }
    }
    accept();
}

void WebServer::Impl::opened(const std::shared_ptr<Page>& page) {
    page->id = next_page++;
    page->open = true;
    pages[page->id] = page;
    PageEvent event;
    event.kind = PageEvent::OPENED;
    event.page = page->id;
    events.push_back(std::move(event));
}

void WebServer::Impl::closed(Page& page) {
    connections--;
    // A page whose handshake failed was never in the map and has no number, so only the count
    // changes.
    if (!page.open) return;
    page.open = false;
    PageEvent event;
    event.kind = PageEvent::CLOSED;
    event.page = page.id;
    events.push_back(std::move(event));
    // Its handlers still hold it until they have run.
    pages.erase(page.id);
}

// A page that leaves what it was sent unread for the time limit is gone, or
// as good as: the game does not wait for it.
void WebServer::Impl::dropSlowPages() {
    // The time runs from the start of the current message's write, so a slow page that still
    // finishes each one in time is kept. With a limit of 10000, a write begun at 5000 is tolerated
    // at 15000 and ends the page at 15001.
    const int64_t now = nowMilliseconds();
    std::vector<std::shared_ptr<Page>> slow;
    for (const auto& [id, page] : pages)
        if (page->writing && now - page->write_started > limits.timeout_ms) slow.push_back(page);
    // A separate pass, because drop() erases the page from the map that the loop above walks
    // through.
    for (const std::shared_ptr<Page>& page : slow) {
        LogManager::getInstance().writeLog(
            "WebServer: Warning! A page from %s read nothing for %d ms: dropped.",
            page->address.c_str(), limits.timeout_ms);
        page->drop();
    }
}

WebServer::WebServer() : impl(std::make_unique<Impl>()) {
}

WebServer::~WebServer() {
    close(PageClose::GAME_OVER);
}

void WebServer::addFile(const std::string& path, const std::string& content_type,
                        std::string body) {
    // Adding a path again replaces the earlier file.
    impl->files[path] = File{content_type, std::move(body)};
}

int WebServer::open(const std::string& address, int port, const WebLimits& limits) {
    LogManager& log = LogManager::getInstance();
    impl->limits = limits;
    error_code ec;
    const asio::ip::address_v4 ip = asio::ip::make_address_v4(address, ec);
    if (ec) {
        log.writeLog("WebServer::open(): Error! '%s' is no IPv4 address.", address.c_str());
        return -1;
    }
    tcp::acceptor& acceptor = impl->acceptor.emplace(impl->io);
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    // Each call returns its error, so the chain stops at the first failure and ec still holds the
    // reason for the log. Address reuse must be set before bind() to have an effect on it.
    if (acceptor.open(endpoint.protocol(), ec) ||
        acceptor.set_option(asio::socket_base::reuse_address(true), ec) ||
        acceptor.bind(endpoint, ec) ||
        acceptor.listen(asio::socket_base::max_listen_connections, ec)) {
        log.writeLog("WebServer::open(): Error! Cannot listen on %s port %d: %s.", address.c_str(),
                     port, ec.message().c_str());
        impl->acceptor.reset();
        return -1;
    }
    acceptor.non_blocking(true, ec);
    // Asked of the socket rather than copied from the argument, since port 0 lets the system
    // choose.
    impl->port = acceptor.local_endpoint(ec).port();
    impl->accept();
    return 0;
}

int WebServer::getPort() const {
    return impl->port;
}

// Runs in a fixed order: stop accepting, start each page's closing handshake, give the handshakes
// a short while, then cut off the pages that are left and run their cancelled handlers. A second
// call, such as the destructor's after an explicit close, finds no acceptor and returns.
void WebServer::close(PageClose why) {
    if (!impl->acceptor) return;
    error_code ignored;
    impl->acceptor->close(ignored);
    // Copied, because a page that finishes closing is erased from impl->pages while the handlers
    // run.
    std::vector<std::shared_ptr<Impl::Page>> pages;
    for (const auto& [id, page] : impl->pages)
        pages.push_back(page);
    for (const std::shared_ptr<Impl::Page>& page : pages)
        page->close(why);
    // Every connection still open ends with its handlers run: none is left
    // to reach the server once it is gone.
    impl->io.restart();
    // Returns sooner when no handler is left waiting.
    impl->io.run_for(CLOSE_WAIT);
    for (const std::shared_ptr<Impl::Page>& page : pages)
        page->drop();
    impl->io.stop();
    // A stopped io_context runs nothing until it is restarted, so poll() would otherwise leave the
    // cancelled handlers unrun.
    impl->io.restart();
    impl->io.poll();
    impl->acceptor.reset();
    // The CLOSED events of the pages just ended go too: after close(), nextEvent() returns false.
    impl->events.clear();
}

void WebServer::poll() {
    if (!impl->acceptor) return;
    // An io_context that has run out of work counts as stopped, and poll() would then return
    // without running anything.
    impl->io.restart();
    impl->io.poll();
    // After the handlers, so a write that has just completed is no longer held against its page.
    impl->dropSlowPages();
}

bool WebServer::nextEvent(PageEvent& event) {
    if (impl->events.empty()) return false;
    event = std::move(impl->events.front());
    impl->events.pop_front();
    return true;
}

// A page can be gone while events from it still wait in the queue, so an unknown number is ignored
// without a word.
void WebServer::send(int page, const std::shared_ptr<const std::string>& message) {
    const auto found = impl->pages.find(page);
    if (found != impl->pages.end()) found->second->send(message);
}

std::size_t WebServer::queued(int page) const {
    const auto found = impl->pages.find(page);
    // 0 may mean a page that has caught up or one that is gone.
    return found == impl->pages.end() ? 0 : found->second->queued;
}

void WebServer::closePage(int page, PageClose why) {
    const auto found = impl->pages.find(page);
    if (found != impl->pages.end()) found->second->close(why);
}

std::string WebServer::addressOf(int page) const {
    const auto found = impl->pages.find(page);
    // Empty once the page is gone. The page leaves the map before its CLOSED event can be taken,
    // so a caller that wants the address at that point must have asked earlier.
    return found == impl->pages.end() ? std::string() : found->second->address;
}

} // namespace zv
