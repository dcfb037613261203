/*
 * Converts bytes to base64 text and back. One template encodes both Data and string views, and the
 * decoder builds its reverse table from the same alphabet, so the two directions cannot drift
 * apart. Decoding collects six bits per symbol and gives out a byte whenever eight are ready.
 */
#include "platform/foundation/base64.h"

#include <array>
#include <cstdint>

namespace foundation {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

template <class Bytes>
std::string encode(const Bytes& in)
{
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The casts keep a negative char from spreading its sign into the neighbouring bytes.
        // "Man" becomes 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        std::uint32_t n = (std::uint8_t(in[i]) << 16) | (std::uint8_t(in[i + 1]) << 8) | std::uint8_t(in[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = in.size() - i;
    if (rest > 0) {
        // The missing low bytes count as zero: a lone "M" (77) yields 19 and 16, then two pads,
        // "TQ==".
        std::uint32_t n = std::uint8_t(in[i]) << 16;
        if (rest == 2) n |= std::uint8_t(in[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

std::string base64Encode(const Data& data) { return encode(data); }
std::string base64Encode(std::string_view bytes) { return encode(bytes); }

std::optional<Data> base64Decode(std::string_view text)
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
        return t;
    }();
    Data out;
    std::uint32_t acc = 0;
    int bits = 0;
    int symbols = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = table[static_cast<unsigned char>(c)];
        if (v < 0 || padding > 0) return std::nullopt;
        // The accumulator may overflow harmlessly: its high bits have already been written out,
        // and at most six are still pending.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // One symbol beyond a full group carries only six bits, too few for a byte. Padding may be
    // left out, but when present it must complete the group: "TQ" and "TQ==" pass, "TQ=" does not.
    if (symbols % 4 == 1 || padding > 2) return std::nullopt;
    if (padding > 0 && (symbols + padding) % 4 != 0) return std::nullopt;
    return out;
}

}  // namespace foundation
