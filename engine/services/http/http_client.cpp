// HTTP client on curl's multi interface; all completion happens inside poll().
#include "engine/services/http/http_client.h"

#include <algorithm>
#include <utility>

#include "engine/app/tick_hooks.h"
#include "engine/services/http/curl_setup.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {

// Sends HTTP GET requests and hands each response to its callback. send() creates a Transfer and
// gives it to curl; poll() drives curl, finish() fills in the outcome, and the callback runs from
// poll(). Transfers move from active_ to ready_, where requests that failed at once also wait.
// curl keeps raw pointers to a Transfer, so it lives on the heap and must not be destroyed while
// attached. Nothing here locks, so all calls belong on one thread.
struct HttpClient::Transfer {
    HttpRequest request;
    Callback done;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    HttpResponse response;
    std::chrono::steady_clock::time_point deadline;  // real time by which curl has ended it

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

HttpClient::HttpClient() : alive_(std::make_shared<bool>(true)) {
    // If this fails the client can still be used: every request then ends with "http unavailable"
    // in its response.
    if (http_detail::ensureCurlGlobal()) multi_ = curl_multi_init();
    if (!multi_) log("http: could not create the transfer pool");
    addTickHook(this, [this] { poll(); });
    addOutsideWork(this, [this] { http_detail::waitForActive(static_cast<CURLM*>(multi_), active_); });
}

HttpClient::~HttpClient() {
    *alive_ = false;
    removeTickHook(this);
    removeOutsideWork(this);
    auto* multi = static_cast<CURLM*>(multi_);
    // Each Transfer cleans up its own easy handle, which must be detached from the pool by then.
    // Callbacks still waiting are dropped, not called.
    for (auto& t : active_)
        if (multi && t->easy) curl_multi_remove_handle(multi, t->easy);
    active_.clear();
    ready_.clear();
    if (multi) curl_multi_cleanup(multi);
}

void HttpClient::send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    // Filled in before anything can fail, so an early failure can still be matched to its request.
    t->response.tag = t->request.tag;
    t->response.url = t->request.url;

    auto fail = [&](const std::string& why) {
        t->response.error = why;
        if (t->easy) {
            curl_easy_cleanup(t->easy);
            t->easy = nullptr;
        }
        ready_.push_back(std::move(t));  // delivered by the next poll, never from here
    };
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi) return fail("http unavailable");
    t->easy = curl_easy_init();
    if (!t->easy) return fail("http unavailable");

    http_detail::TransferLimits limits;
    limits.connectTimeout = t->request.connectTimeout;
    limits.totalTimeout = t->request.totalTimeout;
    limits.stallTimeout = t->request.stallTimeout;
    limits.maxBodyBytes = t->request.maxBodyBytes;
    Transfer* raw = t.get();
    bool ok = http_detail::configureHandle(t->easy, t->request.url, limits, t->errorBuffer);
    ok = ok && curl_easy_setopt(t->easy, CURLOPT_PRIVATE, raw) == CURLE_OK;
    ok = ok && curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, raw) == CURLE_OK;
    // The plus turns the lambda into a plain function pointer; curl_easy_setopt is variadic and
    // would otherwise be passed the closure object.
    auto write = +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* tr = static_cast<Transfer*>(user);
        size_t n = size * count;
        // A body of exactly maxBodyBytes passes. One byte more makes curl report a write error,
        // and tooLarge lets finish name the real cause.
        if (tr->response.body.size() + n > tr->request.maxBodyBytes) {
            tr->tooLarge = true;
            return 0;  // aborts the transfer
        }
        tr->response.body.append(data, n);
        return n;
    };
    ok = ok && curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, write) == CURLE_OK;
    if (!ok) return fail(t->errorBuffer[0] ? std::string(t->errorBuffer) : "bad request");
    if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) return fail("http unavailable");
    t->deadline = http_detail::transferDeadline(limits);
    active_.push_back(std::move(t));
}

void HttpClient::finish(Transfer& t, int curlResult) {
    auto code = static_cast<CURLcode>(curlResult);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = status;
    if (code != CURLE_OK) {
        t.response.error = http_detail::transferError(code, t.errorBuffer, t.tooLarge);
        t.response.body.clear();  // a cut-off body is no answer
    } else if (status < 200 || status > 299) {
        // The body is kept here, unlike after a curl error: the answer is whole, and the caller
        // may want to read the error page.
        t.response.error = "HTTP " + std::to_string(status);
    } else {
        t.response.succeeded = true;
    }
}

void HttpClient::poll() {
    if (polling_) return;  // a callback polling again waits for the next tick
    // Returns at once when nothing is active, so requests that failed in send() still get
    // delivered below.
    http_detail::collectFinished(static_cast<CURLM*>(multi_), active_, ready_,
                                 [this](Transfer& t, CURLcode result) { finish(t, result); });
    if (ready_.empty()) return;

    polling_ = true;
    auto alive = alive_;
    // Callbacks may call send(); a request that fails at once goes into the emptied ready_ and not
    // into the list being walked.
    auto batch = std::move(ready_);
    ready_.clear();
    delivering_ = batch.size();
    for (auto& t : batch) {
        --delivering_;
        const HttpResponse& r = t->response;
        engine().trace().emit("http", {{"url", r.url},
                                        {"status", static_cast<long long>(r.status)},
                                        {"bytes", static_cast<long long>(r.body.size())}});
        if (!r.succeeded) logf("http: GET %s failed: %s", r.url.c_str(), r.error.c_str());
        // r refers into batch, a local, so it stays valid even when the callback destroys the
        // client.
        if (t->done) t->done(r);
        // The callback may have destroyed this client: then the rest is dropped unseen.
        if (!*alive) return;
    }
    polling_ = false;
}

size_t HttpClient::pending() const { return active_.size() + ready_.size() + delivering_; }

}  // namespace mg
