#pragma once

#include <algorithm>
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
    // Uniform in [low, high], both included; low when high < low.
    std::int64_t uniformInteger(std::int64_t low, std::int64_t high);
    // Uniform in [0, 1): the top 53 bits of one draw.
    double uniformDouble();

    // Puts the elements in a uniformly random order: each position i in turn
    // exchanges with position i + r, r uniform in [0, count - 1 - i].
    template <class RandomIt>
    void shuffle(RandomIt first, RandomIt last)
    {
        auto count = last - first;
        for (decltype(count) i = 0; i + 1 < count; ++i) {
            auto r = static_cast<decltype(count)>(uniformInteger(0, static_cast<std::int64_t>(count - 1 - i)));
            std::iter_swap(first + i, first + i + r);
        }
    }

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

}  // namespace foundation
