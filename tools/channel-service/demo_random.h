#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace channel_service {

// A small deterministic random source (splitmix64). The standard library's
// distributions may differ between library versions; this one gives the same
// catalogue for the same seed everywhere.
class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // A number in [low, high], both included.
    int between(int low, int high);
    // True with the given chance (0 to 1).
    bool chance(double probability);
    template <class T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

}  // namespace channel_service
