#pragma once

#include <optional>
#include <string>
#include <vector>

namespace searchindex {

// Uniform type identifiers of the items' content.
inline constexpr const char* kContentTypeMovie = "public.movie";
inline constexpr const char* kContentTypeItem = "public.item";

// What the index knows of an item: the texts it searches and what it shows.
struct SearchableItemAttributeSet {
    std::string contentType;
    std::string title;
    std::string contentDescription;
    // Seconds; none when the item has no running time.
    std::optional<double> duration;
    std::vector<std::string> keywords;

    explicit SearchableItemAttributeSet(std::string itemContentType = kContentTypeItem)
        : contentType(std::move(itemContentType))
    {
    }
    bool operator==(const SearchableItemAttributeSet&) const = default;
};

// One entry of the index. The unique identifier names it across domains:
// indexing an identifier again replaces the entry, in the new domain.
struct SearchableItem {
    std::string uniqueIdentifier;
    std::string domainIdentifier;
    SearchableItemAttributeSet attributeSet;
    bool operator==(const SearchableItem&) const = default;
};

}  // namespace searchindex
