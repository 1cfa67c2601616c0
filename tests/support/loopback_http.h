// Loopback HTTP server for tests: a small threaded server on 127.0.0.1 (a free port) whose routes
// answer with a status and body, after a delay, or never (silence). Also a port that refuses.
// Test code only.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mg::test {

struct Route {
    int status = 200;
    std::string body;
    int delayMs = 0;      // milliseconds before the answer
    bool silent = false;  // read the request, never answer (until the server stops)
    std::string contentType = "text/plain";
};

class LoopbackHttp;

// One request's socket, for answers written by hand (streams, trickles, redirects).
class Connection {
public:
    Connection(int fd, LoopbackHttp& server) : fd_(fd), server_(server) {}
    // Sends all of `data`; false when the client went away.
    bool send(const std::string& data);
    // Sleeps in small steps; false once the server is stopping.
    bool pause(int ms);
    // Status line, `headers` (each ending in "\r\n") and "Connection: close".
    static std::string head(int status, const std::string& headers = {});
    // A whole answer with Content-Length.
    static std::string reply(int status, const std::string& body, const std::string& headers = {});

private:
    int fd_;
    LoopbackHttp& server_;
};

class LoopbackHttp {
public:
    using Handler = std::function<void(const std::string& path, Connection& connection)>;

    LoopbackHttp();
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    // Sets (or replaces) the answer for `path`; unknown paths answer 404 with an empty body.
    void route(const std::string& path, Route r);
    void clearRoutes();
    // Paths starting with `prefix` are answered by `handler` (checked before the routes).
    void handle(const std::string& prefix, Handler handler);
    // "http://127.0.0.1:<port>"
    std::string base() const;
    std::string url(const std::string& path) const { return base() + path; }
    int port() const { return port_; }
    // Requests received for `path` so far.
    int hits(const std::string& path) const;

private:
    friend class Connection;
    void acceptLoop();
    void serve(int fd);
    bool pause(int ms);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::pair<std::string, Handler>> prefixHandlers_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> handlers_;
};

// A loopback port on which nothing listens: bound, so no one else takes it, but never listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path = "/ok") const { return base() + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace mg::test
