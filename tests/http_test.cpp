// HTTP client and downloader against a small loopback server of our own that can also stall,
// trickle, redirect and send oversize bodies.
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
#include "tests/support/loopback_http.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The signature is 8 bytes and the filler 200, so a complete download reports 208 of 208 bytes.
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
// The routes above on a loopback server.
std::unique_ptr<mg::test::LoopbackHttp> makeServer() {
    using mg::test::Connection;
    auto server = std::make_unique<mg::test::LoopbackHttp>();
    server->route("/ok", {.body = "hello world"});
    server->route("/missing", {.status = 404, .body = "not here"});
    server->route("/silent", {.silent = true});
    server->route("/png", {.body = kPngBytes, .contentType = "image/png"});
    server->handle("/to-ok", [](const std::string&, Connection& c) { c.send(Connection::reply(302, "", "Location: /ok\r\n")); });
    // The client has to refuse this redirect itself, since following it would read a local file in
    // answer to a web request.
    server->handle("/to-file", [](const std::string&, Connection& c) {
        c.send(Connection::reply(302, "", "Location: file:///etc/hostname\r\n"));
    });
    // Left alone this would take 1000 times 100 ms, or 100 seconds. A false from pause or send
    // ends the handler early, so it does not outstay the test that called it.
    server->handle("/slow", [](const std::string&, Connection& c) {
        if (!c.send(Connection::head(200, "Content-Length: 1000\r\n"))) return;
        for (int i = 0; i < 1000 && c.pause(100); ++i)
            if (!c.send("s")) return;
    });
    // Ten bytes at 40 ms each take about 0.4 seconds, long enough for a test to look at the
    // half-finished download and short enough to wait for its end.
    server->handle("/trickle", [](const std::string&, Connection& c) {
        if (!c.send(Connection::head(200, "Content-Length: 10\r\n"))) return;
        for (char ch = '0'; ch <= '9' && c.pause(40); ++ch)
            if (!c.send(std::string(1, ch))) return;
    });
    // The route is matched as a prefix. "/big/" has 5 characters, so "/big/5000" leaves "5000",
    // the number of body bytes.
    server->handle("/big/", [](const std::string& path, Connection& c) {
        c.send(Connection::reply(200, std::string(std::stoul(path.substr(5)), 'b')));
    });
    // No length is announced, so a client learns the size only by counting. For 5000 bytes the
    // loop sends nine pieces of 512 and a last one of 392.
    server->handle("/stream/", [](const std::string& path, Connection& c) {
        if (!c.send(Connection::head(200))) return;
        for (size_t left = std::stoul(path.substr(8)); left > 0;) {
            size_t n = std::min<size_t>(left, 512);
            if (!c.send(std::string(n, 's'))) return;
            left -= n;
        }
    });
    return server;
}

// Both globals are null until the environment's SetUp has run, so addresses may be built only
// inside test bodies.
std::unique_ptr<mg::test::LoopbackHttp> gServer;
mg::test::RefusingPort* gRefusing = nullptr;

class HttpEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Many cases fail on purpose and each failure logs a line, which would clutter the
        // terminal.
        mg::setLogToStderr(false);
        gServer = makeServer();
        gRefusing = new mg::test::RefusingPort();
    }
    void TearDown() override {
        // The shared client goes first, so that no request of its own is still open when the port
        // and the server are taken down.
        mg::engine().dropHttp();
        delete gRefusing;
        gServer.reset();
    }
};
// gtest takes ownership of the environment and deletes it, so nothing here may. The initializer
// runs before main, which registers the environment ahead of the test run.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new HttpEnvironment);

// Calls `step` until `done` holds or `seconds` pass; returns the time taken.
double pumpUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds = 5) {
    auto start = Clock::now();
    auto limit = start + std::chrono::duration<double>(seconds);
    // If the condition already holds, no step is taken. Reaching the limit is not reported as an
    // error, so callers must check the outcome themselves. A condition that is always false turns
    // this into pumping for a fixed time.
    while (!done() && Clock::now() < limit) {
        step();
        // Checking again here saves the 2 ms sleep after the last step. It also means `done` may
        // be called twice in a round, so it must bear being repeated.
        if (done()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- HTTP client --------------------------------------------------------------------------------

struct RequestCase {
    const char* name;
    // A path is stored instead of a full address because gtest generates the parameters before the
    // server has started and its port is known.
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

// gtest finds this by name when it prints a parameter; without it, a failing case would be shown
// as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

std::string urlFor(const std::string& path) {
    if (path == "refused") return gRefusing->url();
    // The ftp address uses the live server's port, so a failure comes from the scheme and not from
    // a port where nobody listens.
    if (path == "ftp") return "ftp://127.0.0.1:" + std::to_string(gServer->port()) + "/ok";
    return gServer->url(path);
}

class HttpRequestCases : public ::testing::TestWithParam<RequestCase> {};

TEST_P(HttpRequestCases, DeliversOneResponseThatMatches) {
    const RequestCase& c = GetParam();
    // The recorder is declared before the client and so outlives it, and it collects only what
    // happens during this case.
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
    // send() must only queue. A caller may still be setting up its own state when send() returns,
    // so the answer has to wait for poll().
    EXPECT_EQ(calls, 0) << "answered from inside send()";
    EXPECT_EQ(client.pending(), 1u);
    // The pump runs 2 seconds past the allowed time. An answer that is merely late then fails on
    // its duration below, and not as a missing answer.
    double took = pumpUntil([&] { client.poll(); }, [&] { return calls > 0; }, c.atMost + 2);

    // This one is fatal because everything after it reads the response that the callback stored.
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

    // One request leaves exactly one trace event, whether it succeeded, was refused or timed out,
    // and the event must agree with the response handed to the callback.
    ASSERT_EQ(trace.count("http"), 1u);
    const mg::TraceEvent event = trace.find("http")[0];
    EXPECT_EQ(event.fieldText("url"), request.url);
    EXPECT_EQ(event.fieldText("status"), std::to_string(got.status));
    EXPECT_EQ(event.fieldText("bytes"), std::to_string(got.body.size()));
    // A failure is logged once and a success not at all.
    EXPECT_EQ(trace.count("log"), c.succeeded ? 0u : 1u);
}

std::vector<RequestCase> requestCases() {
    std::vector<RequestCase> v;
    // Fields a case does not name keep the defaults of RequestCase, and those it names must appear
    // in the order they are declared there.
    auto add = [&v](RequestCase c) { v.push_back(std::move(c)); };
    add({.name = "Ok", .path = "/ok", .succeeded = true, .status = 200, .body = "hello world"});
    add({.name = "NotFound", .path = "/missing", .status = 404, .body = "not here", .error = "HTTP 404"});
    add({.name = "RedirectFollowed", .path = "/to-ok", .succeeded = true, .status = 200, .body = "hello world"});
    // The first letter is left out so that the check holds for "Protocol" and "protocol" alike;
    // "onnect" below does the same.
    add({.name = "RedirectToFileRefused", .path = "/to-file", .error = "rotocol"});
    add({.name = "OtherSchemeRefused", .path = "ftp", .status = 0, .error = "rotocol"});
    add({.name = "ConnectionRefused", .path = "refused", .status = 0, .error = "onnect"});
    // The total limit of 0.5 seconds ends this long before the default stall limit of 5 seconds
    // could.
    add({.name = "SilentServerTimesOut", .path = "/silent", .totalTimeout = 0.5, .status = 0,
         .error = "timed out", .atMost = 1.5});
    // Here the total limit is 0, which has to mean none, so only the stall limit of 1 second can
    // end the request. The different error text tells the two limits apart.
    add({.name = "SilentServerStalls", .path = "/silent", .totalTimeout = 0, .stallTimeout = 1, .status = 0,
         .error = "too slow", .atMost = 2.5});
    // The headers arrive before the time-out, so the response keeps its status 200 although the
    // request failed.
    add({.name = "SlowBodyTimesOut", .path = "/slow", .totalTimeout = 0.5, .status = 200, .error = "timed out",
         .atMost = 1.5});
    add({.name = "AnnouncedBodyTooLarge", .path = "/big/5000", .cap = 1000, .error = "too large"});
    // With no announced length, the cap can only be noticed while the body comes in, after the
    // status 200 has been received.
    add({.name = "StreamedBodyTooLarge", .path = "/stream/5000", .cap = 1000, .status = 200, .error = "too large"});
    // The cap is inclusive: exactly 1000 bytes under a cap of 1000 still succeed.
    add({.name = "BodyAtCap", .path = "/big/1000", .cap = 1000, .succeeded = true, .status = 200,
         .body = std::string(1000, 'b')});
    return v;
}

// The case name becomes part of the test's name, so it has to be unique and consist of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Http, HttpRequestCases, ::testing::ValuesIn(requestCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClient, SharedClientIsDrivenByTheTickHooks) {
    int calls = 0;
    mg::engine().http().send({.url = gServer->url("/ok")}, [&](const mg::HttpResponse& r) {
        ++calls;
        EXPECT_TRUE(r.succeeded);
    });
    EXPECT_TRUE(mg::engine().hasHttp());
    // Nothing here calls poll(); the tick hooks alone must move the shared client forward.
    pumpUntil([] { mg::runTickHooks(); }, [&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    mg::engine().dropHttp();
    EXPECT_FALSE(mg::engine().hasHttp());
}

TEST(HttpClient, DestroyingTheSharedClientDropsPendingRequests) {
    // The counter is shared and each callback holds a copy, so even a callback that came too late
    // would write to live memory and be counted.
    auto calls = std::make_shared<int>(0);
    auto& client = mg::engine().http();
    // One request in flight, two queued that have not been polled yet.
    client.send({.url = gServer->url("/silent"), .totalTimeout = 0.3}, [calls](const mg::HttpResponse&) { ++*calls; });
    // The condition never holds, so this polls for the full 50 ms and gets the first request under
    // way before the others are queued.
    pumpUntil([&] { client.poll(); }, [] { return false; }, 0.05);
    client.send({.url = gServer->url("/ok")}, [calls](const mg::HttpResponse&) { ++*calls; });
    client.send({.url = "ftp://127.0.0.1/x"}, [calls](const mg::HttpResponse&) { ++*calls; });
    // The count covers requests in flight and queued ones, including the ftp address that is bound
    // to fail. The reference to the client must not be used after the drop below.
    EXPECT_EQ(client.pending(), 3u);
    mg::engine().dropHttp();
    // Past the silent request's time-out, nothing may come back through any path.
    pumpUntil([] { mg::runTickHooks(); }, [] { return false; }, 0.5);
    EXPECT_EQ(*calls, 0);
    EXPECT_FALSE(mg::engine().hasHttp());
}

TEST(HttpClient, DestroyingTheSharedClientFromItsCallbackStopsDelivery) {
    int calls = 0;
    for (const char* tag : {"a", "b", "c"})
        mg::engine().http().send({.url = gServer->url("/missing"), .tag = tag}, [&](const mg::HttpResponse&) {
            ++calls;
            // The client is destroyed while it is delivering this very answer. It must neither
            // touch itself afterwards nor hand out the two other responses, which may be ready in
            // the same round.
            mg::engine().dropHttp();
        });
    pumpUntil([] { mg::runTickHooks(); }, [&] { return calls > 0; });
    // Another 0.2 seconds of ticks give the two remaining answers the chance to arrive wrongly.
    pumpUntil([] { mg::runTickHooks(); }, [] { return false; }, 0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mg::engine().hasHttp());
}

// --- Downloader ---------------------------------------------------------------------------------

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "mg_http_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a string it may
        // change. A constructor cannot use gtest's fatal assertions, hence the abort.
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    // Tests declare the folder first, so it is destroyed last, after the downloader that writes
    // into it.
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

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test that does not scan the rest of the file.
bool looksLikePng(const std::string& path) { return mg::test::readFileBytes(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

struct Recorded {
    std::vector<std::string> successes;
    std::vector<std::pair<int, std::string>> errors;
    std::vector<std::pair<long long, long long>> progress;

    // The callbacks keep a plain pointer to this object, so it must stay where it is and outlive
    // the downloader. The tests declare it first for that reason.
    mg::Downloader::Callbacks callbacks() {
        return {
            .onSuccess = [this](const std::string& id, const std::string& path) { successes.push_back(id + "@" + path); },
            .onError = [this](const std::string& id, int code, const std::string& msg) { errors.push_back({code, msg}); },
            .onProgress = [this](const std::string&, long long bytes, long long total) { progress.push_back({bytes, total}); },
        };
    }
    // Successes and errors are counted together, so a download that reported both would show up as
    // 2.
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
    // An older file at the target shows whether a failed download leaves it alone and a good one
    // replaces it.
    if (c.oldFile) std::ofstream(target) << "old picture";
    mg::TraceRecorder trace;
    Recorded rec;
    mg::Downloader downloader(rec.callbacks(), c.cap);
    // The conditional needs one common type, so the function is wrapped explicitly; nullptr then
    // becomes an empty std::function, meaning no check.
    downloader.download(urlFor(c.path), target, "promotionLoader",
                        c.pngCheck ? std::function<bool(const std::string&)>(looksLikePng) : nullptr);
    EXPECT_EQ(rec.finished(), 0u);
    pumpUntil([&] { downloader.poll(); }, [&] { return rec.finished() > 0; });

    ASSERT_EQ(rec.finished(), 1u);
    EXPECT_EQ(downloader.pending(), 0u);
    EXPECT_EQ(trace.count("http"), 1u);
    if (c.error == 0) {
        EXPECT_EQ(rec.successes[0], "promotionLoader@" + target);
        EXPECT_EQ(mg::test::readFileBytes(target), kPngBytes);
        ASSERT_FALSE(rec.progress.empty());
        auto size = static_cast<long long>(kPngBytes.size());
        // The last report must carry the full size on both sides, here 208 and 208.
        EXPECT_EQ(rec.progress.back(), std::make_pair(size, size));
    } else {
        EXPECT_EQ(rec.errors[0].first, c.error) << rec.errors[0].second;
        EXPECT_EQ(trace.count("log"), 1u);
        // The old picture must survive with its content, so nothing may be written to the target
        // before the download has passed every check.
        if (c.oldFile) {
            EXPECT_EQ(mg::test::readFileBytes(target), "old picture");
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
    }
    // No temporary file is left behind either way.
    EXPECT_EQ(folder.names().size(), (c.error == 0 || c.oldFile) ? 1u : 0u);
}

// TypeCheckFails fetches "hello world" with status 200, so the transfer itself succeeds and only
// the missing PNG signature turns it into an error. Both redirect refusal and a refused connection
// are reported as kNetwork.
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
    // The condition doubles as an observer: on each call it looks for a moment when bytes have
    // arrived, the target does not exist yet, and the folder holds a single file named after the
    // target plus a dot and a suffix.
    pumpUntil([&] { mg::runTickHooks(); }, [&] {
        auto names = folder.names();
        if (!fs::exists(target) && names.size() == 1 && names[0].rfind("newImage.png.", 0) == 0 && !rec.progress.empty())
            sawTempOnly = true;
        return rec.finished() > 0;
    });
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_TRUE(sawTempOnly);
    EXPECT_EQ(mg::test::readFileBytes(target), "0123456789");
    EXPECT_EQ(folder.names().size(), 1u);
    // Progress grows, ends at the full size, and the size was known from the start.
    ASSERT_GE(rec.progress.size(), 2u);
    // Strictly greater means that no report may repeat an amount already given.
    for (size_t i = 1; i < rec.progress.size(); ++i) EXPECT_GT(rec.progress[i].first, rec.progress[i - 1].first);
    EXPECT_EQ(rec.progress.back(), std::make_pair(10LL, 10LL));
    EXPECT_EQ(rec.progress.front().second, 10);
}

TEST(Downloader, DestructionCancelsSilentlyAndRemovesTemporaryFiles) {
    TempFolder folder;
    // This lives outside the inner block, so a callback arriving after the downloader's end would
    // still be recorded and fail the check below.
    auto rec = std::make_shared<Recorded>();
    {
        mg::Downloader downloader(rec->callbacks());
        downloader.download(gServer->url("/slow"), folder.file("exitImage.png"), "exitLoader");
        downloader.download(gServer->url("/silent"), folder.file("adImage.png"), "promotionLoader");
        // Progress can come only from /slow, whose first byte is sent after about 100 ms. Waiting
        // for it makes sure a transfer is really running when the downloader is destroyed.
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
    // The total limit of 0.5 seconds applies here, as the connection itself succeeds at once. A
    // time-out has no code of its own and is expected as kNetwork.
    mg::Downloader downloader(rec.callbacks(), 4u << 20, {.connectTimeout = 1, .totalTimeout = 0.5});
    downloader.download(gServer->url("/silent"), folder.file("exitImage.png"), "exitLoader");
    double took = pumpUntil([&] { downloader.poll(); }, [&] { return rec.finished() > 0; });
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0].first, mg::Downloader::kNetwork);
    EXPECT_LT(took, 1.5);
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
