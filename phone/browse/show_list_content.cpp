#include "phone/browse/show_list_content.h"

#include <algorithm>
#include <set>

#include <unicode/uchar.h>

#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/foundation/collation.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/unicode_text.h"

namespace ovl {

namespace {

// One section per distinct category name, in the collation's order; rows
// without a category last.
OVLContentSections categorySections(const OVLContentRows& rows)
{
    std::vector<std::string> names;
    for (const auto& row : rows)
        if (row && std::find(names.begin(), names.end(), row->category()) == names.end()) names.push_back(row->category());
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (a.empty() != b.empty()) return b.empty();
        return foundation::localizedCompare(a, b) < 0;
    });
    OVLContentSections sections(names.size());
    for (const auto& row : rows)
        if (row) sections[static_cast<std::size_t>(std::find(names.begin(), names.end(), row->category()) - names.begin())]
                     .push_back(row);
    return sections;
}

OVLContentSections letterSections(const OVLContentRows& rows)
{
    OVLContentSections sections(foundation::collationSectionTitles().size());
    for (const auto& row : rows)
        if (row) sections[foundation::collationSectionIndex(row->searchSortTitle())].push_back(row);
    return sections;
}

}  // namespace

OVLContentSections ovlPartitionContentRows(const OVLContentRows& rows, OVLCollationKey key,
                                           const std::optional<OVLContentRows>& prepended)
{
    OVLContentSections sections = key == OVLCollationKey::Category ? categorySections(rows) : letterSections(rows);
    for (auto& section : sections)
        std::stable_sort(section.begin(), section.end(), [](const auto& a, const auto& b) {
            return foundation::localizedCompare(a->searchSortTitle(), b->searchSortTitle()) < 0;
        });
    if (prepended) sections.insert(sections.begin(), *prepended);
    return sections;
}

std::string ovlSearchString(const OVLContentItem& item)
{
    if (auto* show = dynamic_cast<const OVLShowModel*>(&item)) return show->searchString();
    if (auto* series = dynamic_cast<const OVLSeriesModel*>(&item)) return series->searchString();
    return item.presentationTitle();
}

bool ovlIsBlankSearchTerm(std::string_view term)
{
    const icu::UnicodeString text = foundation::unicodeString(term);
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        if (!u_isUWhiteSpace(text.char32At(i))) return false;
    return true;
}

OVLContentRows ovlFilterContentRows(const OVLContentRows& rows, std::string_view term)
{
    OVLContentRows kept;
    for (const auto& row : rows)
        if (row && foundation::containsString(ovlSearchString(*row), term,
                                              foundation::kCaseInsensitive | foundation::kDiacriticInsensitive))
            kept.push_back(row);
    return kept;
}

OVLContentRows ovlDistinctUnion(const OVLContentRows& first, const OVLContentRows& second)
{
    OVLContentRows all;
    std::set<const OVLContentItem*> seen;
    for (const auto* list : {&first, &second})
        for (const auto& row : *list)
            if (row && seen.insert(row.get()).second) all.push_back(row);
    return all;
}

std::optional<OVLTextRange> ovlHighlightRange(std::string_view title, std::string_view term)
{
    if (term.empty()) return std::nullopt;
    const icu::UnicodeString text = foundation::unicodeString(title);
    const icu::UnicodeString fragment = foundation::unicodeString(term);
    for (int32_t start = 0; start + fragment.length() <= text.length(); start = text.moveIndex32(start, 1)) {
        if (text.caseCompare(start, fragment.length(), fragment, U_FOLD_CASE_DEFAULT) != 0) continue;
        const std::size_t location = foundation::utf8String(text.tempSubString(0, start)).size();
        const std::size_t length = foundation::utf8String(text.tempSubString(start, fragment.length())).size();
        return OVLTextRange{location, length};
    }
    return std::nullopt;
}

std::string ovlCountSubtitle(std::size_t count, const std::string& noun)
{
    if (count == 0) return {};
    return foundation::uppercased(std::to_string(count) + " " + noun + (count >= 2 ? "s" : ""));
}

std::string ovlContentRowSubtitle(const OVLContentItem& item,
                                  const std::function<std::size_t(const OVLContentItem&)>& episodeCount,
                                  bool countsSeriesVideos)
{
    if (dynamic_cast<const OVLShowModel*>(&item)) return ovlCountSubtitle(item.videoIDs().size(), "Video");
    if (dynamic_cast<const OVLSeriesModel*>(&item)) {
        if (std::size_t episodes = episodeCount ? episodeCount(item) : 0) return ovlCountSubtitle(episodes, "Episode");
        return countsSeriesVideos ? ovlCountSubtitle(item.videoIDs().size(), "Video") : std::string();
    }
    return {};
}

}  // namespace ovl
