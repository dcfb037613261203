#include "platform/searchindex/search_query.h"

#include <cctype>

namespace searchindex {

std::string ftsQueryForText(std::string_view text)
{
    std::string query, word;
    auto flush = [&] {
        if (word.empty()) return;
        query += (query.empty() ? "\"" : " \"") + word + "\"*";
        word.clear();
    };
    for (unsigned char c : text) {
        if (c >= 0x80 || std::isalnum(c))
            word += static_cast<char>(c);
        else
            flush();
    }
    flush();
    return query;
}

}  // namespace searchindex
