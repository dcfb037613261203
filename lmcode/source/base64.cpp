/*
 * Encoding is handed to the platform's base64, while decoding runs here through a bit accumulator
 * that takes six bits per character and gives out a byte once eight are waiting.
 */
#include "lmcode/source/base64.h"

#include <cstdint>

#include "platform/foundation/base64.h"

namespace lm {

std::string base64Encode(const unsigned char* bytes, std::size_t count)
{
    return foundation::base64Encode(std::string_view(reinterpret_cast<const char*>(bytes), count));
}

namespace {

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Decode(std::string_view text)
{
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = sextet(c);
        if (v < 0) break;
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        // For "TW" the accumulator holds 19 * 64 + 22 = 1238 in 12 bits; dropping the low 4 gives
        // 77, 'M'.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((acc >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace lm
