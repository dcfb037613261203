#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace lm {

// A running hash (64-bit FNV-1a) of everything a frame's draw pass reads:
// two frames with the same hash draw the same picture. Nodes and modifiers
// add their state to it (Object::addDrawState).
class DrawState {
public:
    void addBytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <typename Value>
    void add(const Value& value)
    {
        static_assert(std::is_trivially_copyable_v<Value>);
        addBytes(&value, sizeof value);
    }
    void add(const std::string& text)
    {
        add(text.size());
        addBytes(text.data(), text.size());
    }
    template <typename Value>
    void add(const std::vector<Value>& values)
    {
        add(values.size());
        if (!values.empty()) addBytes(values.data(), values.size() * sizeof(Value));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace lm
