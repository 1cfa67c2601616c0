// HTTP client and downloader against a small loopback server of our own that can also stall,
// trickle, redirect and send oversize bodies.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/tick_hooks.h"
#include "engine/services/http/downloader.h"
#include "engine/services/http/http_client.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kPngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'p');

// Routes:
//   /ok            200 "hello world"
//   /missing       404 "not here"
//   /silent        reads the request, never answers
//   /slow          200 announcing 1000 bytes, then one byte every 100 ms
//   /trickle       200 "0123456789", one byte every 40 ms (completes)
//   /big/N         200 with Content-Length N
//   /stream/N      200 without Content-Length (closes after N bytes)
//   /png           200, a PNG signature and filler
//   /to-ok         302 to /ok
//   /to-file       302 to a file:// address
class LoopbackServer {
public:
    LoopbackServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
            std::abort();
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        acceptThread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& t : handlers_) t.join();
        ::close(listenFd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            handlers_.emplace_back([this, fd] {
                handle(fd);
                ::close(fd);
            });
        }
    }

    // Sleeps in small steps so the server can always stop quickly; false once stopping.
    bool pause(int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (stop_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !stop_;
    }

    static bool sendAll(int fd, const std::string& data) {
        size_t off = 0;
        while (off < data.size()) {
            ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += static_cast<size_t>(n);
        }
        return true;
    }

    static std::string head(int status, const std::string& extra) {
        const char* reason = status == 200 ? "OK" : status == 302 ? "Found" : "Not Found";
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra + "Connection: close\r\n\r\n";
    }
    static std::string reply(int status, const std::string& body, const std::string& extra = {}) {
        return head(status, extra + "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
    }

    void handle(int fd) {
        std::string request;
        auto start = Clock::now();
        while (request.find("\r\n\r\n") == std::string::npos && !stop_ && Clock::now() - start < std::chrono::seconds(3)) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[2048];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        size_t sp1 = request.find(' ');
        size_t sp2 = request.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);

        if (path == "/ok") {
            sendAll(fd, reply(200, "hello world"));
        } else if (path == "/missing") {
            sendAll(fd, reply(404, "not here"));
        } else if (path == "/silent") {
            pause(10000);
        } else if (path == "/slow") {
            if (!sendAll(fd, head(200, "Content-Length: 1000\r\n"))) return;
            for (int i = 0; i < 1000 && pause(100); ++i)
                if (!sendAll(fd, "s")) return;
        } else if (path == "/trickle") {
            if (!sendAll(fd, head(200, "Content-Length: 10\r\n"))) return;
            for (char c = '0'; c <= '9' && pause(40); ++c)
                if (!sendAll(fd, std::string(1, c))) return;
        } else if (path.rfind("/big/", 0) == 0) {
            sendAll(fd, reply(200, std::string(std::stoul(path.substr(5)), 'b')));
        } else if (path.rfind("/stream/", 0) == 0) {
            if (!sendAll(fd, head(200, ""))) return;
            size_t left = std::stoul(path.substr(8));
            while (left > 0) {
                size_t n = std::min<size_t>(left, 512);
                if (!sendAll(fd, std::string(n, 's'))) return;
                left -= n;
            }
        } else if (path == "/png") {
            sendAll(fd, reply(200, kPngBytes));
        } else if (path == "/to-ok") {
            sendAll(fd, reply(302, "", "Location: /ok\r\n"));
        } else if (path == "/to-file") {
            sendAll(fd, reply(302, "", "Location: file:///etc/hostname\r\n"));
        } else {
            sendAll(fd, reply(404, ""));
        }
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
};

// A port on which nothing listens: bound, so no one else takes it, but never listening.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ok"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

LoopbackServer* gServer = nullptr;
RefusingPort* gRefusing = nullptr;

class HttpEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        mg::setLogToStderr(false);
        gServer = new LoopbackServer();
        gRefusing = new RefusingPort();
    }
    void TearDown() override {
        mg::HttpClient::destroyShared();
        delete gRefusing;
        delete gServer;
    }
};
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new HttpEnvironment);

// Calls `step` until `done` holds or `seconds` pass; returns the time taken.
double pumpUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds = 5) {
    auto start = Clock::now();
    auto limit = start + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < limit) {
        step();
        if (done()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- HTTP client --------------------------------------------------------------------------------

struct RequestCase {
    const char* name;
    std::string path;            // on the loopback server; "refused" and "ftp" are special
    double totalTimeout = 10;    // seconds
    double stallTimeout = 5;     // seconds
    size_t cap = 4u << 20;       // bytes
    bool succeeded = false;
    long status = -1;            // -1: not checked
    std::string body;            // checked when succeeded or status is 404
    std::string error;           // substring of the error; empty: must be empty
    double atMost = 3;           // seconds the request may take
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

std::string urlFor(const std::string& path) {
    if (path == "refused") return gRefusing->url();
    if (path == "ftp") return "ftp://127.0.0.1:" + std::to_string(gServer->port()) + "/ok";
    return gServer->url(path);
}

class HttpRequestCases : public ::testing::TestWithParam<RequestCase> {};

TEST_P(HttpRequestCases, DeliversOneResponseThatMatches) {
    const RequestCase& c = GetParam();
    mg::TraceRecorder trace;
    mg::HttpClient client;
    mg::HttpRequest request;
    request.url = urlFor(c.path);
    request.tag = "Get Response";
    request.connectTimeout = 2;
    request.totalTimeout = c.totalTimeout;
    request.stallTimeout = c.stallTimeout;
    request.maxBodyBytes = c.cap;

    int calls = 0;
    mg::HttpResponse got;
    client.send(request, [&](const mg::HttpResponse& r) {
        ++calls;
        got = r;
    });
    EXPECT_EQ(calls, 0) << "answered from inside send()";
    EXPECT_EQ(client.pending(), 1u);
    double took = pumpUntil([&] { client.poll(); }, [&] { return calls > 0; }, c.atMost + 2);

    ASSERT_EQ(calls, 1);
    EXPECT_LE(took, c.atMost);
    EXPECT_EQ(client.pending(), 0u);
    EXPECT_EQ(got.tag, "Get Response");
    EXPECT_EQ(got.url, request.url);
    EXPECT_EQ(got.succeeded, c.succeeded) << got.error;
    if (c.status >= 0) {
        EXPECT_EQ(got.status, c.status);
    }
    if (c.succeeded || c.status == 404) {
        EXPECT_EQ(got.body, c.body);
    }
    if (c.error.empty()) {
        EXPECT_EQ(got.error, "");
    } else {
        EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
    }

    ASSERT_EQ(trace.count("http"), 1u);
    const mg::TraceEvent event = trace.find("http")[0];
    EXPECT_EQ(event.fieldText("url"), request.url);
    EXPECT_EQ(event.fieldText("status"), std::to_string(got.status));
    EXPECT_EQ(event.fieldText("bytes"), std::to_string(got.body.size()));
    EXPECT_EQ(trace.count("log"), c.succeeded ? 0u : 1u);
}

std::vector<RequestCase> requestCases() {
    std::vector<RequestCase> v;
    auto add = [&v](RequestCase c) { v.push_back(std::move(c)); };
    add({.name = "Ok", .path = "/ok", .succeeded = true, .status = 200, .body = "hello world"});
    add({.name = "NotFound", .path = "/missing", .status = 404, .body = "not here", .error = "HTTP 404"});
    add({.name = "RedirectFollowed", .path = "/to-ok", .succeeded = true, .status = 200, .body = "hello world"});
    add({.name = "RedirectToFileRefused", .path = "/to-file", .error = "rotocol"});
    add({.name = "OtherSchemeRefused", .path = "ftp", .status = 0, .error = "rotocol"});
    add({.name = "ConnectionRefused", .path = "refused", .status = 0, .error = "onnect"});
    add({.name = "SilentServerTimesOut", .path = "/silent", .totalTimeout = 0.5, .status = 0,
         .error = "timed out", .atMost = 1.5});
    add({.name = "SilentServerStalls", .path = "/silent", .totalTimeout = 0, .stallTimeout = 1, .status = 0,
         .error = "too slow", .atMost = 2.5});
    add({.name = "SlowBodyTimesOut", .path = "/slow", .totalTimeout = 0.5, .status = 200, .error = "timed out",
         .atMost = 1.5});
    add({.name = "AnnouncedBodyTooLarge", .path = "/big/5000", .cap = 1000, .error = "too large"});
    add({.name = "StreamedBodyTooLarge", .path = "/stream/5000", .cap = 1000, .status = 200, .error = "too large"});
    add({.name = "BodyAtCap", .path = "/big/1000", .cap = 1000, .succeeded = true, .status = 200,
         .body = std::string(1000, 'b')});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Http, HttpRequestCases, ::testing::ValuesIn(requestCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClient, SharedClientIsDrivenByTheTickHooks) {
    int calls = 0;
    mg::HttpClient::shared().send({.url = gServer->url("/ok")}, [&](const mg::HttpResponse& r) {
        ++calls;
        EXPECT_TRUE(r.succeeded);
    });
    EXPECT_TRUE(mg::HttpClient::hasShared());
    pumpUntil([] { mg::runTickHooks(); }, [&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    mg::HttpClient::destroyShared();
    EXPECT_FALSE(mg::HttpClient::hasShared());
}

TEST(HttpClient, DestroyingTheSharedClientDropsPendingRequests) {
    auto calls = std::make_shared<int>(0);
    auto& client = mg::HttpClient::shared();
    // One request in flight, two queued that have not been polled yet.
    client.send({.url = gServer->url("/silent"), .totalTimeout = 0.3}, [calls](const mg::HttpResponse&) { ++*calls; });
    pumpUntil([&] { client.poll(); }, [] { return false; }, 0.05);
    client.send({.url = gServer->url("/ok")}, [calls](const mg::HttpResponse&) { ++*calls; });
    client.send({.url = "ftp://127.0.0.1/x"}, [calls](const mg::HttpResponse&) { ++*calls; });
    EXPECT_EQ(client.pending(), 3u);
    mg::HttpClient::destroyShared();
    // Past the silent request's time-out, nothing may come back through any path.
    pumpUntil([] { mg::runTickHooks(); }, [] { return false; }, 0.5);
    EXPECT_EQ(*calls, 0);
    EXPECT_FALSE(mg::HttpClient::hasShared());
}

TEST(HttpClient, DestroyingTheSharedClientFromItsCallbackStopsDelivery) {
    int calls = 0;
    for (const char* tag : {"a", "b", "c"})
        mg::HttpClient::shared().send({.url = gServer->url("/missing"), .tag = tag}, [&](const mg::HttpResponse&) {
            ++calls;
            mg::HttpClient::destroyShared();
        });
    pumpUntil([] { mg::runTickHooks(); }, [&] { return calls > 0; });
    pumpUntil([] { mg::runTickHooks(); }, [] { return false; }, 0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mg::HttpClient::hasShared());
}

// --- Downloader ---------------------------------------------------------------------------------

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "mg_http_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        return out;
    }

private:
    fs::path path_;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool looksLikePng(const std::string& path) { return readAll(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

struct Recorded {
    std::vector<std::string> successes;
    std::vector<std::pair<int, std::string>> errors;
    std::vector<std::pair<long long, long long>> progress;

    mg::Downloader::Callbacks callbacks() {
        return {
            .onSuccess = [this](const std::string& id, const std::string& path) { successes.push_back(id + "@" + path); },
            .onError = [this](const std::string& id, int code, const std::string& msg) { errors.push_back({code, msg}); },
            .onProgress = [this](const std::string&, long long bytes, long long total) { progress.push_back({bytes, total}); },
        };
    }
    size_t finished() const { return successes.size() + errors.size(); }
};

struct DownloadCase {
    const char* name;
    std::string path;  // "refused" is special
    size_t cap = 4u << 20;
    bool pngCheck = false;
    bool oldFile = false;  // a previous picture already sits at the target
    int error = 0;         // expected code, 0 = success
};

void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class DownloadCases : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(DownloadCases, LeavesTheFileOnlyOnSuccess) {
    const DownloadCase& c = GetParam();
    TempFolder folder;
    const std::string target = folder.file("adImage.png");
    if (c.oldFile) std::ofstream(target) << "old picture";
    mg::TraceRecorder trace;
    Recorded rec;
    mg::Downloader downloader(rec.callbacks(), c.cap);
    downloader.download(urlFor(c.path), target, "promotionLoader",
                        c.pngCheck ? std::function<bool(const std::string&)>(looksLikePng) : nullptr);
    EXPECT_EQ(rec.finished(), 0u);
    pumpUntil([&] { downloader.poll(); }, [&] { return rec.finished() > 0; });

    ASSERT_EQ(rec.finished(), 1u);
    EXPECT_EQ(downloader.pending(), 0u);
    EXPECT_EQ(trace.count("http"), 1u);
    if (c.error == 0) {
        EXPECT_EQ(rec.successes[0], "promotionLoader@" + target);
        EXPECT_EQ(readAll(target), kPngBytes);
        ASSERT_FALSE(rec.progress.empty());
        auto size = static_cast<long long>(kPngBytes.size());
        EXPECT_EQ(rec.progress.back(), std::make_pair(size, size));
    } else {
        EXPECT_EQ(rec.errors[0].first, c.error) << rec.errors[0].second;
        EXPECT_EQ(trace.count("log"), 1u);
        if (c.oldFile) {
            EXPECT_EQ(readAll(target), "old picture");
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
    }
    // No temporary file is left behind either way.
    EXPECT_EQ(folder.names().size(), (c.error == 0 || c.oldFile) ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Download, DownloadCases,
    ::testing::Values(DownloadCase{.name = "Success", .path = "/png", .pngCheck = true},
                      DownloadCase{.name = "ReplacesOldFile", .path = "/png", .oldFile = true},
                      DownloadCase{.name = "TypeCheckFails", .path = "/ok", .pngCheck = true,
                                   .error = mg::Downloader::kTypeCheck},
                      DownloadCase{.name = "AnnouncedTooLarge", .path = "/big/5000", .cap = 1000,
                                   .error = mg::Downloader::kTooLarge},
                      DownloadCase{.name = "StreamedTooLarge", .path = "/stream/5000", .cap = 1000,
                                   .error = mg::Downloader::kTooLarge},
                      DownloadCase{.name = "NotFound", .path = "/missing", .error = mg::Downloader::kHttpStatus},
                      DownloadCase{.name = "NotFoundKeepsOldFile", .path = "/missing", .oldFile = true,
                                   .error = mg::Downloader::kHttpStatus},
                      DownloadCase{.name = "Refused", .path = "refused", .error = mg::Downloader::kNetwork},
                      DownloadCase{.name = "RedirectToFileRefused", .path = "/to-file",
                                   .error = mg::Downloader::kNetwork}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Downloader, WritesBesideTheTargetAndRenamesWhenDone) {
    TempFolder folder;
    const std::string target = folder.file("newImage.png");
    Recorded rec;
    mg::Downloader downloader(rec.callbacks());
    downloader.download(gServer->url("/trickle"), target, "thumbLoader");
    bool sawTempOnly = false;
    pumpUntil([&] { mg::runTickHooks(); }, [&] {
        auto names = folder.names();
        if (!fs::exists(target) && names.size() == 1 && names[0].rfind("newImage.png.", 0) == 0 && !rec.progress.empty())
            sawTempOnly = true;
        return rec.finished() > 0;
    });
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_TRUE(sawTempOnly);
    EXPECT_EQ(readAll(target), "0123456789");
    EXPECT_EQ(folder.names().size(), 1u);
    // Progress grows, ends at the full size, and the size was known from the start.
    ASSERT_GE(rec.progress.size(), 2u);
    for (size_t i = 1; i < rec.progress.size(); ++i) EXPECT_GT(rec.progress[i].first, rec.progress[i - 1].first);
    EXPECT_EQ(rec.progress.back(), std::make_pair(10LL, 10LL));
    EXPECT_EQ(rec.progress.front().second, 10);
}

TEST(Downloader, DestructionCancelsSilentlyAndRemovesTemporaryFiles) {
    TempFolder folder;
    auto rec = std::make_shared<Recorded>();
    {
        mg::Downloader downloader(rec->callbacks());
        downloader.download(gServer->url("/slow"), folder.file("exitImage.png"), "exitLoader");
        downloader.download(gServer->url("/silent"), folder.file("adImage.png"), "promotionLoader");
        pumpUntil([&] { downloader.poll(); }, [&] { return !rec->progress.empty(); }, 1);
        EXPECT_FALSE(rec->progress.empty());
        EXPECT_FALSE(folder.names().empty());
    }
    // Nothing is left, and the tick hook is gone with the downloader.
    mg::runTickHooks();
    EXPECT_EQ(rec->finished(), 0u);
    EXPECT_TRUE(folder.names().empty());
}

TEST(Downloader, TimesOutOnASilentServer) {
    TempFolder folder;
    Recorded rec;
    mg::Downloader downloader(rec.callbacks(), 4u << 20, {.connectTimeout = 1, .totalTimeout = 0.5});
    downloader.download(gServer->url("/silent"), folder.file("exitImage.png"), "exitLoader");
    double took = pumpUntil([&] { downloader.poll(); }, [&] { return rec.finished() > 0; });
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0].first, mg::Downloader::kNetwork);
    EXPECT_LT(took, 1.5);
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
