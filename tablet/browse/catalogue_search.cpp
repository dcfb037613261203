/*
 * Searches series and shows for a typed keyword and prepares the texts of the result list.
 * searchCatalogue lowers the query once, collects the hits of each record in a SearchResult, drops
 * records without a hit and sorts the rest. highlightKeyword then marks the keyword in a text with
 * the same case-blind comparison.
 */
#include "tablet/browse/catalogue_search.h"

#include <algorithm>

#include "lmcode/source/markup.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::FindAShow::Search {

namespace {

// Only the text is lowered here. The query must arrive in lower case, or its capitals would match
// nothing.
bool contains(const std::string& text, const std::string& loweredQuery)
{
    return lm::toLowerCase(text).find(loweredQuery) != std::string::npos;
}

// The videos of a record that hold the query, by kind.
void matchVideos(const std::vector<Video*>& videos, const std::string& loweredQuery, SearchResult& result)
{
    for (const Video* video : videos) {
        if (video == nullptr || !contains(video->title, loweredQuery)) continue;
        (video->type == Video::FullEpisode ? result.fullEpisodeTitles : result.videoTitles).push_back(video->title);
    }
}

bool matchedAnything(const SearchResult& result)
{
    return result.titleMatched || !result.videoTitles.empty() || !result.fullEpisodeTitles.empty() ||
           !result.topics.empty();
}

// The sort rank, where the best hit decides: a record matched by title and videos is in group 0,
// one matched by a video and a topic in group 1, one matched by full episodes alone in group 2.
int group(const SearchResult& result)
{
    if (result.titleMatched) return 0;
    if (!result.videoTitles.empty()) return 1;
    return 2;
}

}  // namespace

std::vector<SearchResult> searchCatalogue(const std::vector<Series*>& series, const std::vector<Show*>& shows,
                                          const std::string& query)
{
    std::vector<SearchResult> results;
    if (isBlankQuery(query)) return results;
    const std::string lowered = lm::toLowerCase(query);
    for (Series* record : series) {
        SearchResult result;
        result.series = record;
        result.titleMatched = contains(record->title, lowered);
        matchVideos(record->videos, lowered, result);
        result.key = lm::toLowerCase(record->title);
        if (matchedAnything(result)) results.push_back(std::move(result));
    }
    for (Show* record : shows) {
        SearchResult result;
        result.show = record;
        result.titleMatched = contains(record->title, lowered);
        matchVideos(record->videos, lowered, result);
        for (const std::string& tag : record->tags)
            if (contains(tag, lowered)) result.topics.push_back(lm::toTitleCase(tag));
        result.key = lm::toLowerCase(record->title);
        if (matchedAnything(result)) results.push_back(std::move(result));
    }
    // The sort is stable and series are added before shows, so a series stays ahead of a show with
    // the same group and key.
    std::stable_sort(results.begin(), results.end(), [](const SearchResult& a, const SearchResult& b) {
        if (group(a) != group(b)) return group(a) < group(b);
        return a.key < b.key;
    });
    return results;
}

std::string highlightKeyword(const std::string& text, const std::string& keyword)
{
    // An empty keyword would be found at position 0 forever without shortening the rest, and the
    // loop below would not end.
    if (keyword.empty()) return lm::escapeMarkup(text);
    const std::string open = "<coloredText color='" + OVL::blue.toString() + "'>";
    const std::string close = "</coloredText>";
    const std::string lowered = lm::toLowerCase(keyword);
    std::string rest = text;
    std::string out;
    // Searching the raw text and escaping it piece by piece keeps the keyword from matching inside
    // an escape sequence. Positions found in the lowered copy are used on the text itself, which
    // relies on lowering not changing the length. For "The Cook" and "cook", p is 4: "The " is
    // copied, "Cook" is coloured in its own spelling and the rest is empty.
    for (std::size_t p = lm::toLowerCase(rest).find(lowered); p != std::string::npos;
         p = lm::toLowerCase(rest).find(lowered)) {
        out += lm::escapeMarkup(rest.substr(0, p));
        out += open + lm::escapeMarkup(rest.substr(p, keyword.size())) + close;
        rest.erase(0, p + keyword.size());
    }
    return out + lm::escapeMarkup(rest);
}

bool isBlankQuery(const std::string& query)
{
    return query.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

std::string matchCountText(int count)
{
    return std::to_string(count) + (count > 1 ? " items" : " item") + " matched";
}

}  // namespace OVL::FindAShow::Search
