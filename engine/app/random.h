// Random: the game's one source of random numbers, a small seeded generator the director owns, so
// the same seed draws the same numbers on every host, in a monkey run and in its replay.
#pragma once
#include <cstdint>

namespace mg {

class Random {
public:
    explicit Random(uint64_t firstSeed = 1) { seed(firstSeed); }
    // Starts the sequence again from `seed` (any value, 0 included).
    void seed(uint64_t seed);
    uint64_t seedUsed() const { return seed_; }
    // A whole number in [lo, hi] (both included); lo when hi < lo.
    int uniformInt(int lo, int hi);
    // A number in [0, 1).
    double uniform01();
    // The next raw 64 bits.
    uint64_t next();

private:
    uint64_t seed_ = 1;
    uint64_t state_ = 0;
};

}  // namespace mg
