/*
 * Decodes UTF-8 one code point at a time, turning malformed input into replacement characters
 * instead of stopping. The lead byte fixes the sequence length and the range of the second byte,
 * and later bytes are checked one by one. utf8Length() counts by running the same decoder, so both
 * agree on malformed text.
 */
#include "lmcode/source/utf8_decoding.h"

namespace lm {

namespace {

// The range the first continuation byte must fall into after a lead byte;
// narrower than 0x80–0xBF where the lead alone would allow overlong forms,
// surrogates or values beyond U+10FFFF.
struct SecondByteRange {
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

SecondByteRange secondByteRange(unsigned char lead)
{
    // For example, E0 80 would begin an overlong form, ED A0 a surrogate and F4 90 the value
    // U+110000.
    switch (lead) {
    case 0xE0:
        return {0xA0, 0xBF};
    case 0xED:
        return {0x80, 0x9F};
    case 0xF0:
        return {0x90, 0xBF};
    case 0xF4:
        return {0x80, 0x8F};
    default:
        return {};
    }
}

}  // namespace

std::uint32_t utf8Next(const char*& cursor, const char* end)
{
    const auto lead = static_cast<unsigned char>(*cursor++);
    if (lead < 0x80) {
        return lead;
    }
    int continuation;
    std::uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        code = lead & 0x07;
    } else {
        return kReplacementCharacter;
    }
    const SecondByteRange first = secondByteRange(lead);
    for (int i = 0; i < continuation; ++i) {
        if (cursor == end) {
            return kReplacementCharacter;
        }
        const auto byte = static_cast<unsigned char>(*cursor);
        const unsigned char low = i == 0 ? first.low : 0x80;
        const unsigned char high = i == 0 ? first.high : 0xBF;
        if (byte < low || byte > high) {
            // The cursor stays on the offending byte, so E2 82 41 gives one replacement character
            // and then the letter A.
            return kReplacementCharacter;
        }
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte & 0x3F);
        ++cursor;
    }
    return code;
}

int utf8Length(std::string_view text)
{
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    int count = 0;
    while (cursor < end) {
        utf8Next(cursor, end);
        ++count;
    }
    return count;
}

}  // namespace lm
