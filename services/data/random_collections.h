#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/foundation/random.h"

namespace ovl {

// One element chosen uniformly; nothing for an empty list.
template <class T>
std::optional<T> gvn_randomObject(const std::vector<T>& items)
{
    if (items.empty()) return std::nullopt;
    return items[foundation::RandomSource::shared().uniform(static_cast<std::uint32_t>(items.size()))];
}

// At most `maxCount` of the elements (0: no limit), a uniformly random
// choice of that many; the chosen keep their order. Selection sampling: each
// element is kept with the chance (still needed) / (still left), one pass.
template <class T>
std::vector<T> gvn_randomSubarrayWithMaxObjectCount(const std::vector<T>& items, std::size_t maxCount)
{
    if (maxCount == 0 || items.size() <= maxCount) return items;
    auto& random = foundation::RandomSource::shared();
    std::vector<T> chosen;
    chosen.reserve(maxCount);
    std::size_t left = items.size();
    for (const auto& item : items) {
        if (random.uniform(static_cast<std::uint32_t>(left)) < maxCount - chosen.size()) chosen.push_back(item);
        --left;
        if (chosen.size() == maxCount) break;
    }
    return chosen;
}

// The elements in a uniformly random order (each index exchanged with a
// uniformly chosen one at or after it).
template <class T>
std::vector<T> gvn_arrayByShufflingArray(const std::vector<T>& items)
{
    std::vector<T> copy = items;
    auto& random = foundation::RandomSource::shared();
    for (std::size_t i = 0; i + 1 < copy.size(); ++i) {
        std::size_t j = i + random.uniform(static_cast<std::uint32_t>(copy.size() - i));
        std::swap(copy[i], copy[j]);
    }
    return copy;
}

template <class T>
std::vector<T> gvn_shuffledArray(const std::vector<T>& items)
{
    return gvn_arrayByShufflingArray(items);
}

// One member chosen from a random 32-bit value modulo the count.
template <class T, class Compare>
std::optional<T> randomObject(const std::set<T, Compare>& members)
{
    if (members.empty()) return std::nullopt;
    auto it = members.begin();
    std::advance(it, foundation::RandomSource::shared().next32() % members.size());
    return *it;
}

}  // namespace ovl
