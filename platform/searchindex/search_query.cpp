/*
 * Collects the distinct words of typed text and writes each as a quoted prefix term; "big-cat big"
 * becomes "big"* "cat"*.
 */
#include "platform/searchindex/search_query.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace searchindex {

std::string ftsQueryForText(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        // Words are compared byte for byte, so "Cat" and "cat" take two places.
        if (!word.empty() && words.size() < kMaxQueryWords &&
            std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
        word.clear();
    };
    for (unsigned char c : text) {
        if (c >= 0x80 || std::isalnum(c))
            word += static_cast<char>(c);
        else
            flush();
    }
    // A word that ends the text has no separator to flush it.
    flush();
    std::string query;
    for (const auto& w : words) query += (query.empty() ? "\"" : " \"") + w + "\"*";
    return query;
}

}  // namespace searchindex
