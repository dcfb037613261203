/*
 * Draws numbers from one 64-bit Mersenne Twister, locking mutex_ around each use of the engine, so
 * threads share a single sequence.
 */
#include "platform/foundation/random.h"

namespace foundation {

RandomSource::RandomSource() : engine_(std::random_device{}()) {}

RandomSource& RandomSource::shared()
{
    static auto* source = new RandomSource();
    return *source;
}

void RandomSource::seed(std::uint64_t seed)
{
    std::lock_guard lock(mutex_);
    engine_.seed(seed);
}

std::uint32_t RandomSource::next32()
{
    std::lock_guard lock(mutex_);
    return static_cast<std::uint32_t>(engine_() >> 32);
}

std::uint32_t RandomSource::uniform(std::uint32_t upperBound)
{
    // Without this, upperBound - 1 would wrap to 4294967295.
    if (upperBound == 0) return 0;
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<std::uint32_t>(0, upperBound - 1)(engine_);
}

// Dividing by the largest 32-bit value makes exactly 1.0 possible.
double RandomSource::unitInterval() { return next32() / 4294967295.0; }

std::int64_t RandomSource::uniformInteger(std::int64_t low, std::int64_t high)
{
    if (high <= low) return low;
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
}

double RandomSource::uniformDouble()
{
    std::lock_guard lock(mutex_);
    // A double holds 53 bits exactly, so the largest result is 1 - 2^-53 and rounding cannot reach
    // 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace foundation
