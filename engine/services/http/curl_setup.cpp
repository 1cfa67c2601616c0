// Curl global init and the common transfer options.
#include "engine/services/http/curl_setup.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/services/log.h"
#include "engine/services/product.h"

namespace mg::http_detail {

bool ensureCurlGlobal() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ok) log("http: curl_global_init failed");
    });
    return ok;
}

namespace {
long toMillis(double seconds) {
    if (!(seconds > 0)) return 0;
    // At least 1 ms, so a tiny positive time-out never turns into "no limit".
    return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}
}  // namespace

bool configureHandle(CURL* h, const std::string& url, const TransferLimits& limits, char* errorBuffer) {
    errorBuffer[0] = '\0';
    bool ok = true;
    auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer));
    set(curl_easy_setopt(h, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(h, CURLOPT_HTTPGET, 1L));
    // A server's answer must never make us read local files or speak other protocols.
#if LIBCURL_VERSION_NUM >= 0x075500
    set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
    set(curl_easy_setopt(h, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
    set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
    set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L));
    // Time-outs must not rely on SIGALRM: we run inside the game's process.
    set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, toMillis(limits.connectTimeout)));
    set(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, toMillis(limits.totalTimeout)));
    if (limits.stallTimeout > 0) {
        // curl counts the low-speed window in whole seconds.
        long stall = std::max(1L, static_cast<long>(std::ceil(limits.stallTimeout)));
        set(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
        set(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stall));
    }
    // Refuses early when the server announces a larger body; the write callbacks enforce the cap
    // for bodies of unknown length.
    set(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes)));
    // curl copies the text.
    set(curl_easy_setopt(h, CURLOPT_USERAGENT, productUserAgent().c_str()));
    return ok;
}

std::chrono::steady_clock::time_point transferDeadline(const TransferLimits& limits) {
    using namespace std::chrono;
    const double seconds = limits.totalTimeout > 0 ? limits.totalTimeout : 120.0;
    return steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
}

void waitForTransfers(CURLM* multi, std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) return;
        auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return;
        // Short slices: curl's own timers (time-outs, retries) run inside perform.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<long long>(left, 50)), nullptr);
    }
}

std::string transferError(CURLcode code, const char* errorBuffer, bool tooLarge) {
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) return "too large";
    if (errorBuffer && errorBuffer[0]) return errorBuffer;
    return curl_easy_strerror(code);
}

}  // namespace mg::http_detail
