#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ovl_fuzz {

// The fuzzer's bytes as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes cut at every NUL into fields, for targets that take several texts.
inline std::vector<std::string> fields(std::string_view input)
{
    std::vector<std::string> out(1);
    for (char c : input) {
        if (c == '\0')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// A broken property: abort, so libFuzzer keeps the input as a crash.
inline void require(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace ovl_fuzz
