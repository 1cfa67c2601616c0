// The interstitial overlay's two timings ("load": seconds the bar takes to fill, "show": seconds
// before the interstitial is asked for), kept within a range that cannot hold a screen up for long.
#pragma once
#include <string>

namespace mg {

constexpr int kMinAdSeconds = 0;
constexpr int kMaxAdSeconds = 10;

// `seconds` of the timing `key` brought into [kMinAdSeconds, kMaxAdSeconds]. A value outside is
// logged the first time it is seen in a run (the same value again, from any screen, is not).
int clampAdSeconds(const std::string& key, long long seconds);

}  // namespace mg
