// HTTP client: GET requests on libcurl's multi interface, driven by poll() on the main thread, so
// every answer is delivered there.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_context.h"

namespace mg {

struct HttpRequest {
    std::string url;              // http:// or https:// only (also after redirects)
    std::string tag;              // handed back in the response
    double connectTimeout = 4;    // seconds; 0 = curl's default
    double totalTimeout = 10;     // seconds for the whole request; 0 = no total limit
    double stallTimeout = 5;      // seconds without receiving a byte before giving up; 0 = off
    size_t maxBodyBytes = 4u << 20;  // bytes; a larger body fails with error "too large"
};

struct HttpResponse {
    std::string tag;
    std::string url;
    bool succeeded = false;  // transport ok and status 2xx
    long status = 0;         // HTTP status; 0 when no answer
    std::string body;        // also kept for non-2xx answers
    std::string error;       // empty on success; "too large", "HTTP 404", or curl's message
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // The game's client is the engine context's (engine().http()).
    // Registers its poll as a tick hook; the destructor drops pending requests silently.
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a GET. `done` is called exactly once, later, from poll() — never from inside send().
    void send(HttpRequest request, Callback done);
    // Drives curl without waiting and delivers finished responses (the director calls it per tick).
    void poll();
    // Requests sent and not yet delivered.
    size_t pending() const;

private:
    struct Transfer;
    void finish(Transfer& t, int curlResult);

    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> active_;
    std::vector<std::unique_ptr<Transfer>> ready_;  // finished, waiting to be delivered
    std::shared_ptr<bool> alive_;
    size_t delivering_ = 0;  // responses of the running poll not yet handed out
    bool polling_ = false;
};

}  // namespace mg
