/*
 * Finds UTF-8 character boundaries from bit patterns alone: a byte of the form 10xxxxxx continues
 * a character, and any other byte starts one.
 */
#include "platform/ui/utf8_text.h"

namespace ui {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t lastCharacterLength(const std::string& text)
{
    std::size_t length = 0;
    // For "a" followed by C3 A9, it counts A9, stops at C3 and returns 2.
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        ++length;
        if (!isContinuation(static_cast<unsigned char>(*it))) break;
    }
    return length;
}

std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text) count += isContinuation(c) ? 0 : 1;
    return count;
}

}  // namespace ui
