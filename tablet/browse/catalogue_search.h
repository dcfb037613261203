#pragma once

#include <string>
#include <vector>

class Series;
class Show;

namespace OVL::FindAShow::Search {

// One match of a keyword search.
struct SearchResult {
    bool titleMatched = false;
    Show* show = nullptr;
    Series* series = nullptr;
    std::string key;  // the title column, lower case: the sort key
    std::vector<std::string> videoTitles;
    std::vector<std::string> fullEpisodeTitles;
    std::vector<std::string> topics;
};

// The series and shows whose title, video titles or (shows only) topics
// hold the query, compared in lower case (ASCII letters) as a plain
// substring, the query as typed: title matches first, then those matched by
// videos, then the rest (full episodes or topics only), each group by key.
std::vector<SearchResult> searchCatalogue(const std::vector<Series*>& series, const std::vector<Show*>& shows,
                                          const std::string& query);

// Rich-text markup of outside text with every occurrence of the keyword
// coloured blue; the text itself is escaped, so no character of it can open
// or close an element.
std::string highlightKeyword(const std::string& text, const std::string& keyword);

// A query of nothing but white space (or nothing), which is never searched.
bool isBlankQuery(const std::string& query);

// "1 item matched", "2 items matched".
std::string matchCountText(int count);

}  // namespace OVL::FindAShow::Search
