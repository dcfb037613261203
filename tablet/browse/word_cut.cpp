/*
 * Shortens a text to whole words by splitting it at spaces; the dots come on top of the limit.
 */
#include "tablet/browse/word_cut.h"

#include <sstream>

namespace OVL::Browse {

std::string cutAtWord(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    std::istringstream words(text);
    std::string word;
    std::string kept;
    while (std::getline(words, word, ' ')) {
        if (word.empty()) continue;
        // With limit 10, "Hello, big world" gives "Hello, big...": 7 + 3 fits, 11 + 5 does not.
        if (kept.size() + word.size() > limit) {
            if (!kept.empty()) kept.pop_back();
            if (!kept.empty() && std::string("!,.?").find(kept.back()) != std::string::npos) kept.pop_back();
            return kept + "...";
        }
        kept += word + " ";
    }
    return kept;
}

}  // namespace OVL::Browse
