// Loopback HTTP server for tests.
#include "tests/support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace mg::test {
namespace {

using Clock = std::chrono::steady_clock;

bool sendAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error here instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

const char* reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

LoopbackHttp::LoopbackHttp() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname below reads back which.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 32) != 0)
        std::abort();
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, as the loop uses the listening socket.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttp::~LoopbackHttp() {
    stop_ = true;
    // Once the accept thread is joined, no handler can be added to the list.
    acceptThread_.join();
    std::vector<std::thread> handlers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but joined without it: serve() locks the same mutex, so joining
        // while holding it could deadlock.
        handlers.swap(handlers_);
    }
    for (auto& t : handlers) t.join();
    ::close(listenFd_);
}

void LoopbackHttp::route(const std::string& path, Route r) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(r);
}

void LoopbackHttp::handle(const std::string& prefix, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Prefixes are tried in the order they were added, so a longer one must come before a shorter
    // one that also matches.
    prefixHandlers_.emplace_back(prefix, std::move(handler));
}

bool Connection::send(const std::string& data) { return sendAll(fd_, data); }
bool Connection::pause(int ms) { return server_.pause(ms); }

std::string Connection::head(int status, const std::string& headers) {
    // The blank line ends the head, so each header passed in must bring its own \r\n.
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonFor(status) + "\r\n" + headers + "Connection: close\r\n\r\n";
}

std::string Connection::reply(int status, const std::string& body, const std::string& headers) {
    return head(status, headers + "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

void LoopbackHttp::clearRoutes() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Prefix handlers and hit counts stay as they are.
    routes_.clear();
}

std::string LoopbackHttp::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

int LoopbackHttp::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackHttp::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms timeout brings the loop back to stop_ even when nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

bool LoopbackHttp::pause(int ms) {
    // Sleeps in 10 ms slices to notice a stop, so pause(25) takes three slices, about 30 ms.
    for (int waited = 0; waited < ms; waited += 10) {
        if (stop_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stop_;
}

void LoopbackHttp::serve(int fd) {
    std::string request;
    auto start = Clock::now();
    // Reads up to the blank line after the headers, for at most 3 seconds; a request body is not
    // waited for.
    while (request.find("\r\n\r\n") == std::string::npos && !stop_ && Clock::now() - start < std::chrono::seconds(3)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[2048];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    size_t sp1 = request.find(' ');
    size_t sp2 = sp1 == std::string::npos ? std::string::npos : request.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) return;
    // The target is what lies between the first two spaces: "GET /a HTTP/1.1" has them at 3 and 6,
    // giving "/a". A query string stays part of it.
    std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);

    Route r;
    bool known = false;
    Handler byHand;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the lookup, so unknown paths have hits too.
        ++hits_[path];
        for (auto& [prefix, h] : prefixHandlers_)
            if (path.rfind(prefix, 0) == 0) {
                // Copied, so that it runs after the lock is released and may take its time.
                byHand = h;
                break;
            }
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            r = it->second;
            known = true;
        }
    }
    // A matching prefix wins over an exact route.
    if (byHand) {
        Connection connection(fd, *this);
        byHand(path, connection);
        return;
    }
    if (!known) {
        r.status = 404;
        r.body.clear();
    }
    if (r.silent) {
        // Holds the connection open without a byte for up to 20 seconds, or until the server
        // stops.
        pause(20000);
        return;
    }
    if (r.delayMs > 0 && !pause(r.delayMs)) return;
    sendAll(fd, Connection::reply(r.status, r.body, "Content-Type: " + r.contentType + "\r\n"));
}

RefusingPort::RefusingPort() {
    // Bound but never put into listening, so connecting to it is refused, while holding the socket
    // keeps the port from being given to another.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() { ::close(fd_); }

}  // namespace mg::test
