/*
 * Keeps the IDs in a plain vector and lets both constructing from a list and the unions go through
 * add, whose linear search before appending keeps repeats out. Membership costs time in proportion
 * to the size, so a union costs the product of the two sizes.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ovl {

// Video IDs without repeats, in the order they were first added.
class OrderedIDSet {
public:
    OrderedIDSet() = default;
    explicit OrderedIDSet(const std::vector<std::int32_t>& ids) { unionWith(ids); }

    bool contains(std::int32_t id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }
    void add(std::int32_t id)
    {
        if (!contains(id)) ids_.push_back(id);
    }
    void remove(std::int32_t id) { std::erase(ids_, id); }
    void unionWith(const std::vector<std::int32_t>& ids)
    {
        for (auto id : ids) add(id);
    }
    void unionWith(const OrderedIDSet& other) { unionWith(other.ids_); }
    void minus(const OrderedIDSet& other)
    {
        std::erase_if(ids_, [&](std::int32_t id) { return other.contains(id); });
    }
    void clear() { ids_.clear(); }
    bool empty() const { return ids_.empty(); }
    std::size_t size() const { return ids_.size(); }
    const std::vector<std::int32_t>& array() const { return ids_; }
    // Compares the vectors, so order counts: a set built from 1, 2 differs from one built from 2,
    // 1.
    bool operator==(const OrderedIDSet&) const = default;

private:
    std::vector<std::int32_t> ids_;
};

}  // namespace ovl
