#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/data/content_item.h"

namespace ovl {

using OVLContentRows = std::vector<std::shared_ptr<OVLContentItem>>;
using OVLContentSections = std::vector<OVLContentRows>;

// The row property the Find lists file their rows under.
enum class OVLCollationKey { SearchSortTitle, Category };

// By sort title: the collation's sections ("A" to "Z", then "#"), empty
// ones kept. By category: one section per category name in the collation's
// order (rows without one last). Each section sorted by sort title in the
// English collation; a given first section (also an empty one) is put in
// front unsorted.
OVLContentSections ovlPartitionContentRows(const OVLContentRows& rows, OVLCollationKey key,
                                           const std::optional<OVLContentRows>& prepended);

// Rows prepared once for many partitions and searches (one per
// keystroke): each row's section, its place in the collation's order and
// its folded search text are worked out when the list is made.
class OVLContentSearchList {
public:
    OVLContentSearchList() = default;
    OVLContentSearchList(const OVLContentRows& rows, OVLCollationKey key);

    const OVLContentRows& rows() const { return rows_; }
    // The rows whose search string contains the term, ignoring case and accents.
    OVLContentRows matching(std::string_view term) const;
    // The sections of all rows (see ovlPartitionContentRows), or of those
    // matching a term.
    OVLContentSections sections(const std::optional<OVLContentRows>& prepended) const;
    OVLContentSections sectionsMatching(std::string_view term, const std::optional<OVLContentRows>& prepended) const;

private:
    struct Entry {
        std::size_t section = 0;
    };
    OVLContentSections sectionsOf(const std::vector<std::size_t>& indexes, const std::optional<OVLContentRows>& prepended) const;
    std::vector<std::size_t> indexesMatching(std::string_view term) const;

    OVLContentRows rows_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> order_;  // indexes of the rows by sort title
    // The rows' folded search texts (UTF-8) in sort order, one block, each
    // text ended by a byte UTF-8 never holds: one scan finds a term in all
    // of them, and no match runs from one text into the next.
    std::string searchTexts_;
    std::vector<std::size_t> textEnds_;  // where each text of searchTexts_ ends, in sort order
    std::size_t sectionCount_ = 0;
};

// What a search looks through: a show's series and show titles and tags, a
// series' presentation title.
std::string ovlSearchString(const OVLContentItem& item);
// A term of nothing but white space searches nothing.
bool ovlIsBlankSearchTerm(std::string_view term);
// The rows whose search string contains the term, ignoring case and accents.
OVLContentRows ovlFilterContentRows(const OVLContentRows& rows, std::string_view term);

// The distinct union of two lists, the first list's order first.
OVLContentRows ovlDistinctUnion(const OVLContentRows& first, const OVLContentRows& second);

// The bytes of the term's first occurrence in the title, found without
// regard to case; none for an empty term or no occurrence.
struct OVLTextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const OVLTextRange&) const = default;
};
std::optional<OVLTextRange> ovlHighlightRange(std::string_view title, std::string_view term);

// "1 VIDEO", "3 VIDEOS", "2 EPISODES"; empty for a count of 0.
std::string ovlCountSubtitle(std::size_t count, const std::string& noun);

// A row's subtitle: a show's videos; a series' episodes (shows in the
// store), or, where the screen counts them, the series' own videos.
std::string ovlContentRowSubtitle(const OVLContentItem& item,
                                  const std::function<std::size_t(const OVLContentItem&)>& episodeCount,
                                  bool countsSeriesVideos);

}  // namespace ovl
