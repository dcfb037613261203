#include "lmcode/source/utf8_decoding.h"

namespace lm {

std::uint32_t utf8Next(const char*& cursor, const char* end)
{
    auto lead = static_cast<unsigned char>(*cursor++);
    int continuation;
    std::uint32_t code;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        code = lead & 0x07;
    } else {
        return lead;
    }
    for (int i = 0; i < continuation; ++i) {
        if (cursor == end) return code;
        code = (code << 6) | (static_cast<unsigned char>(*cursor++) & 0x3F);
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
