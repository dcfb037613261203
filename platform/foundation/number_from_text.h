#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>

namespace foundation {

// Numbers read from outside text. The whole text must be the number and the
// number must fit the type; otherwise nothing. Never throws.

// Decimal digits with an optional leading '-' ("42", "-7"); nothing for "",
// "+1", " 1", "1x" or a value beyond T.
template <std::integral T>
std::optional<T> integerFromText(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A finite decimal number in fixed or exponent form ("1.5", "-2e3", "7");
// nothing for ".", "1.2.", "inf", "nan" or a magnitude beyond double.
inline std::optional<double> finiteDoubleFromText(std::string_view text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The whole part of a double as T, or nothing when it is not finite or lies
// outside T (a plain cast of such a value is undefined behaviour).
template <std::integral T>
std::optional<T> wholePartAs(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::floor(value);
    // 2^digits: the largest T plus one, exact (or rounded up to it) as a double.
    constexpr double limit = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (whole >= limit || whole < (std::numeric_limits<T>::is_signed ? -limit : 0.0)) return std::nullopt;
    return static_cast<T>(whole);
}

}  // namespace foundation
