// How many kills a kill soak plays and with which seed, shared by the store's and the album's soaks.
#pragma once
#include <cstdlib>
#include <random>

namespace mg::test {

// Kills per form: MARIGOLD_STORE_KILLS (scripts/check runs the soak of 1,000), else 30.
inline int killRuns() {
    const char* env = std::getenv("MARIGOLD_STORE_KILLS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 30;
}

// The seed of the kill moments: MARIGOLD_STORE_SEED (scripts/check passes STORE_SEED), else a fresh one.
inline unsigned killSeed() {
    const char* env = std::getenv("MARIGOLD_STORE_SEED");
    if (env && *env) return static_cast<unsigned>(std::strtoul(env, nullptr, 10));
    return std::random_device{}();
}

}  // namespace mg::test
