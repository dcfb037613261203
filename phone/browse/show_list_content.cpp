/*
 * Turns a flat list of content rows into sorted sections and search results. The search list's
 * constructor does the costly work once: it gives each row a section, sorts the row indexes by
 * sort key and joins the folded search texts into one block in that same order. A search scans the
 * block and yields indexes already in sort order, and a partition then only deals them out to
 * their sections. The free functions either wrap a short-lived list or prepare what a row shows,
 * such as its highlighted range and its subtitle.
 */
#include "phone/browse/show_list_content.h"

#include <string.h>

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

constexpr unsigned kSearchOptions = foundation::kCaseInsensitive | foundation::kDiacriticInsensitive;
constexpr char kTextEnd = '\xFF';  // never a byte of UTF-8

std::string utf8Text(const std::u32string& codePoints)
{
    icu::UnicodeString text;
    for (char32_t c : codePoints) text.append(static_cast<UChar32>(c));
    return foundation::utf8String(text);
}

}  // namespace

OVLContentSearchList::OVLContentSearchList(const OVLContentRows& rows, OVLCollationKey key)
{
    // Null rows are dropped here, so the code below can dereference rows_[i] without a check.
    // entries_ and order_ refer to positions in rows_, not in the list passed in.
    for (const auto& row : rows)
        if (row) rows_.push_back(row);
    entries_.resize(rows_.size());
    if (key == OVLCollationKey::Category) {
        // One section per distinct category name, in the collation's order;
        // rows without a category last.
        std::vector<std::pair<std::string, std::string>> names;  // sort key, name
        for (const auto& row : rows_) {
            const std::string name = row->category();
            // Names are told apart by their text, not by their sort key, so two names with equal
            // keys still get a section each.
            if (std::none_of(names.begin(), names.end(), [&](const auto& known) { return known.second == name; }))
                names.emplace_back(foundation::localizedSortKey(name), name);
        }
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            // The empty name goes behind the others whatever its key is: "", "Drama" and "Comedy"
            // become Comedy 0, Drama 1 and "" 2.
            if (a.second.empty() != b.second.empty()) return b.second.empty();
            return a.first < b.first;
        });
        for (std::size_t i = 0; i < rows_.size(); ++i)
            entries_[i].section = static_cast<std::size_t>(
                std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.second == rows_[i]->category(); }) -
                names.begin());
        sectionCount_ = names.size();
    } else {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            entries_[i].section = foundation::collationSectionIndex(rows_[i]->searchSortTitle());
        // The count comes from the collation's titles, not from the rows, so section numbers line
        // up with those titles even where a section has no rows.
        sectionCount_ = foundation::collationSectionTitles().size();
    }
    std::vector<std::string> sortKeys(rows_.size());
    std::vector<std::string> searchTexts(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        sortKeys[i] = foundation::localizedSortKey(rows_[i]->searchSortTitle());
        searchTexts[i] = utf8Text(foundation::foldedString(ovlSearchString(*rows_[i]), kSearchOptions));
    }
    // Rows in sort order once, so a partition only walks them.
    order_.resize(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Comparing ready-made keys spares a collation call for each comparison. The sort is stable,
    // so rows with equal keys keep the order they were given in.
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return sortKeys[a] < sortKeys[b]; });
    textEnds_.reserve(order_.size());
    // The texts "abc" and "de" give a block of seven bytes with the ends 3 and 6, which are the
    // positions of the two end bytes. textEnds_[n] belongs to the row order_[n], so both must be
    // filled in the same order.
    for (std::size_t i : order_) {
        searchTexts_ += searchTexts[i];
        textEnds_.push_back(searchTexts_.size());
        searchTexts_ += kTextEnd;
    }
}

std::vector<std::size_t> OVLContentSearchList::indexesMatching(std::string_view term) const
{
    std::vector<std::size_t> found;
    if (term.empty()) return found;
    // Both sides are folded UTF-8, so a byte match is a match of whole code points.
    const std::string fragment = utf8Text(foundation::foldedString(term, kSearchOptions));
    // A term that folds away to nothing matches all rows, whereas an empty term matches none.
    if (fragment.empty()) return order_;
    std::size_t from = 0;
    auto text = textEnds_.begin();
    while (const void* hit = memmem(searchTexts_.data() + from, searchTexts_.size() - from, fragment.data(),
                                    fragment.size())) {
        // The text the match lies in: the first that ends after it.
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - searchTexts_.data());
        // With the ends 3 and 6, a match at byte 4 gives the end 6 at position 1, hence the row
        // order_[1]. The search can start at the current text because matches are found from front
        // to back.
        text = std::upper_bound(text, textEnds_.end(), at);
        found.push_back(order_[static_cast<std::size_t>(text - textEnds_.begin())]);
        // Skipping the rest of the text means a row is found once, however often it holds the
        // term. After the last text this equals the block's size, so the next scan covers zero
        // bytes and ends the loop.
        from = *text + 1;  // the next text
        ++text;
    }
    return found;
}

OVLContentRows OVLContentSearchList::matching(std::string_view term) const
{
    OVLContentRows found;
    for (std::size_t i : indexesMatching(term)) found.push_back(rows_[i]);
    return found;
}

OVLContentSections OVLContentSearchList::sectionsOf(const std::vector<std::size_t>& indexes,
                                                    const std::optional<OVLContentRows>& prepended) const
{
    // The indexes come in sort order, so each section fills in order.
    OVLContentSections sections(sectionCount_);
    // Section numbers must stay below sectionCount_, which the constructor sets together with
    // them.
    for (std::size_t i : indexes) sections[entries_[i].section].push_back(rows_[i]);
    // The extra section moves the others up by one, so whoever reads section numbers or titles has
    // to allow for it.
    if (prepended) sections.insert(sections.begin(), *prepended);
    return sections;
}

OVLContentSections OVLContentSearchList::sections(const std::optional<OVLContentRows>& prepended) const
{
    return sectionsOf(order_, prepended);
}

OVLContentSections OVLContentSearchList::sectionsMatching(std::string_view term,
                                                          const std::optional<OVLContentRows>& prepended) const
{
    // A term without matches still gives the full number of sections, just with no rows in them.
    return sectionsOf(indexesMatching(term), prepended);
}

OVLContentSections ovlPartitionContentRows(const OVLContentRows& rows, OVLCollationKey key,
                                           const std::optional<OVLContentRows>& prepended)
{
    return OVLContentSearchList(rows, key).sections(prepended);
}

std::string ovlSearchString(const OVLContentItem& item)
{
    // The concrete type decides which text is searched. Items that are neither a show nor a series
    // are found by their presentation title.
    if (auto* show = dynamic_cast<const OVLShowModel*>(&item)) return show->searchString();
    if (auto* series = dynamic_cast<const OVLSeriesModel*>(&item)) return series->searchString();
    return item.presentationTitle();
}

bool ovlIsBlankSearchTerm(std::string_view term)
{
    const icu::UnicodeString text = foundation::unicodeString(term);
    // Steps by whole code points, so a surrogate pair is read as one character. An empty term
    // never enters the loop and counts as blank.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        if (!u_isUWhiteSpace(text.char32At(i))) return false;
    return true;
}

OVLContentRows ovlFilterContentRows(const OVLContentRows& rows, std::string_view term)
{
    // The key affects sections only, which are not used here. The result comes in sort order, not
    // in the order of the given rows.
    return OVLContentSearchList(rows, OVLCollationKey::SearchSortTitle).matching(term);
}

OVLContentRows ovlDistinctUnion(const OVLContentRows& first, const OVLContentRows& second)
{
    OVLContentRows all;
    std::set<const OVLContentItem*> seen;
    // Rows are the same only if they are the same object: two objects with equal contents both
    // stay. Nulls are dropped, and so are repeats within one list.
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
    // Compares a window as long as the term, in UTF-16 units, at each code point. Only case is
    // ignored, so the term "cafe" can find a row named "Café" in the search and yet highlight
    // nothing in it.
    for (int32_t start = 0; start + fragment.length() <= text.length(); start = text.moveIndex32(start, 1)) {
        if (text.caseCompare(start, fragment.length(), fragment, U_FOLD_CASE_DEFAULT) != 0) continue;
        // Positions in UTF-16 units become byte positions by measuring the UTF-8 text before and
        // inside the match. For "bar" in "Café Bar" the start is unit 5 but byte 6, as the é takes
        // two bytes, and the length is 3.
        const std::size_t location = foundation::utf8String(text.tempSubString(0, start)).size();
        const std::size_t length = foundation::utf8String(text.tempSubString(start, fragment.length())).size();
        return OVLTextRange{location, length};
    }
    return std::nullopt;
}

std::string ovlCountSubtitle(std::size_t count, const std::string& noun)
{
    if (count == 0) return {};
    // The plural is formed by adding an "s", so the noun must be one with a regular plural.
    return foundation::uppercased(std::to_string(count) + " " + noun + (count >= 2 ? "s" : ""));
}

std::string ovlContentRowSubtitle(const OVLContentItem& item,
                                  const std::function<std::size_t(const OVLContentItem&)>& episodeCount,
                                  bool countsSeriesVideos)
{
    if (dynamic_cast<const OVLShowModel*>(&item)) return ovlCountSubtitle(item.videoIDs().size(), "Video");
    if (dynamic_cast<const OVLSeriesModel*>(&item)) {
        // A missing counter is treated like a count of 0. Both fall through to the series' own
        // videos, or to an empty subtitle where the screen does not count them.
        if (std::size_t episodes = episodeCount ? episodeCount(item) : 0) return ovlCountSubtitle(episodes, "Episode");
        return countsSeriesVideos ? ovlCountSubtitle(item.videoIDs().size(), "Video") : std::string();
    }
    return {};
}

}  // namespace ovl
