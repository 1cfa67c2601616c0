// Interstitial timings: the clamp and its one log line per value.
#include "framework/ad_timing.h"

#include <set>
#include <utility>

#include "engine/services/log.h"

namespace mg {

int clampAdSeconds(const std::string& key, long long seconds) {
    if (seconds >= kMinAdSeconds && seconds <= kMaxAdSeconds) return static_cast<int>(seconds);
    const int clamped = seconds < kMinAdSeconds ? kMinAdSeconds : kMaxAdSeconds;
    static std::set<std::pair<std::string, long long>> logged;  // main thread only
    if (logged.emplace(key, seconds).second)
        log(format("ad timing \"%s\" of %lld s is outside %d-%d s; %d s is used", key.c_str(), seconds, kMinAdSeconds,
                   kMaxAdSeconds, clamped));
    return clamped;
}

}  // namespace mg
