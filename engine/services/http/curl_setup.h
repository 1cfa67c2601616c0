// Curl set-up shared by the HTTP client and the downloader: one global init and the options every
// transfer gets (protocols, redirects, time-outs). Depends on libcurl; internal to this module.
#pragma once
#include <curl/curl.h>

#include <string>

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

}  // namespace mg::http_detail
