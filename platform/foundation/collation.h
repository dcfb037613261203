#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The section titles of an English index: "A" to "Z", then "#".
const std::vector<std::string>& collationSectionTitles();

// The index into collationSectionTitles() of the section a title belongs to:
// its first letter with accents dropped ("Éclair" is under "E"); titles
// starting with anything else, digits included, go under "#".
std::size_t collationSectionIndex(std::string_view title);

// Order of texts in the English collation (case and accents matter only to
// break ties), for sorting titles within a section.
int localizedCompare(std::string_view a, std::string_view b);
// A key whose byte order is localizedCompare's order, for sorting many texts.
std::string localizedSortKey(std::string_view text);

}  // namespace foundation
