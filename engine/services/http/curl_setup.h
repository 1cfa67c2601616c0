// Curl set-up shared by the HTTP client and the downloader: one global init and the options every
// transfer gets (protocols, redirects, time-outs). Internal to this module.
#pragma once
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace mg::http_detail {

// Runs curl_global_init once per process; false when it failed (then no transfer can start).
bool ensureCurlGlobal();

struct TransferLimits {
    double connectTimeout = 4;  // seconds; 0 = curl's default
    double totalTimeout = 10;   // seconds for the whole transfer; 0 = no total limit
    double stallTimeout = 5;    // seconds without a byte before giving up; 0 = off
    size_t maxBodyBytes = 4u << 20;  // bytes; larger bodies abort with "too large"
};

// Applies the options every transfer of ours uses: GET of `url`, http/https only (also after
// redirects, at most 3), no signals, the given time-outs and size cap. `errorBuffer` must hold
// CURL_ERROR_SIZE bytes and live as long as the handle. False when curl refused an option.
bool configureHandle(CURL* handle, const std::string& url, const TransferLimits& limits, char* errorBuffer);

// Text for a failed transfer: "too large" when the cap was hit, else curl's message.
std::string transferError(CURLcode code, const char* errorBuffer, bool tooLarge);

// When a transfer started now with these limits has surely ended, in real time: its total time-out,
// or two minutes for a transfer without one.
std::chrono::steady_clock::time_point transferDeadline(const TransferLimits& limits);

// Drives `multi`, sleeping on its sockets, until none of its transfers runs or `deadline` passed.
void waitForTransfers(CURLM* multi, std::chrono::steady_clock::time_point deadline);

// waitForTransfers up to the latest deadline of `active` (Transfer has a `deadline` member).
template <class Transfer>
void waitForActive(CURLM* multi, const std::vector<std::unique_ptr<Transfer>>& active) {
    if (!multi || active.empty()) return;
    auto deadline = active.front()->deadline;
    for (const auto& t : active) deadline = std::max(deadline, t->deadline);
    waitForTransfers(multi, deadline);
}

// Drives `multi` once without waiting; each finished transfer of `active` gets finish(transfer,
// result), loses its easy handle and moves to `ready`. Transfer has a `CURL* easy` member.
template <class Transfer, class Finish>
void collectFinished(CURLM* multi, std::vector<std::unique_ptr<Transfer>>& active,
                     std::vector<std::unique_ptr<Transfer>>& ready, Finish finish) {
    if (!multi || active.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        auto it = std::find_if(active.begin(), active.end(), [easy](auto& t) { return t->easy == easy; });
        if (it == active.end()) continue;
        finish(**it, result);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        (*it)->easy = nullptr;
        ready.push_back(std::move(*it));
        active.erase(it);
    }
}

}  // namespace mg::http_detail
