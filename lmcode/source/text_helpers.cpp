/*
 * Converts the case of ASCII letters and reads integers from text, independent of the other text
 * classes.
 */
#include "lmcode/source/text_helpers.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace lm {

namespace {

// The cast matters where char is signed: bytes from 128 up would be negative and pass as ASCII.
bool isAscii(char c) { return static_cast<unsigned char>(c) < 128; }

char upper(char c) { return isAscii(c) ? char(std::toupper(static_cast<unsigned char>(c))) : c; }

char lower(char c) { return isAscii(c) ? char(std::tolower(static_cast<unsigned char>(c))) : c; }

}  // namespace

std::string toUpperCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = upper(c);
    return out;
}

std::string toLowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = lower(c);
    return out;
}

std::string toTitleCase(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || out[i - 1] == ' ') out[i] = upper(out[i]);
    }
    return out;
}

int toInt(const std::string& text)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    // Takes effect where long is wider than int: "3000000000" becomes 2147483647. With a 32-bit
    // long, strtol already stops at the limits.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

}  // namespace lm
