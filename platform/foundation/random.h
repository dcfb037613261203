#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace foundation {

// A source of random numbers. The process-wide one is seeded from the
// system; tests seed it to make picks and shuffles repeatable. Thread-safe.
class RandomSource {
public:
    RandomSource();
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    static RandomSource& shared();

    void seed(std::uint64_t seed);
    // A uniform 32-bit value.
    std::uint32_t next32();
    // Uniform in [0, upperBound); 0 when upperBound is 0.
    std::uint32_t uniform(std::uint32_t upperBound);
    // Uniform in [0, 1].
    double unitInterval();

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

}  // namespace foundation
