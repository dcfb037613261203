/*
 * Advances one 64-bit state by a fixed step per draw and mixes the result, so a sequence depends
 * only on the seed and the order of calls.
 */
#include "tools/channel-service/demo_random.h"

namespace channel_service {

std::uint64_t DemoRandom::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int DemoRandom::between(int low, int high)
{
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
}

bool DemoRandom::chance(double probability)
{
    // The top 53 bits divided by 2^53 give a value from 0 up to but not including 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0) < probability;
}

}  // namespace channel_service
