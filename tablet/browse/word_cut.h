#pragma once

#include <cstddef>
#include <string>

namespace OVL::Browse {

// Text longer than `limit` bytes shortened at a word boundary: words (runs
// of characters between spaces) are kept, each followed by one space, while
// the text so far plus the next word fits the limit; at the first word that
// does not fit, the trailing space and then a final '!', ',', '.' or '?' are
// dropped and "..." appended ("..." alone when not even the first word
// fits). When the words run out first, the kept words with their spaces.
// Text of `limit` bytes or fewer comes back whole.
std::string cutAtWord(const std::string& text, std::size_t limit);

}  // namespace OVL::Browse
