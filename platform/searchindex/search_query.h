#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace searchindex {

// The most words of a text that a search takes; each word costs a pass over
// its index entries, and a pasted page of text must not hold the search up.
inline constexpr std::size_t kMaxQueryWords = 12;

// The full-text query for what a viewer typed: the first kMaxQueryWords
// distinct words of the text, each quoted (so no text can become query
// syntax) and matched as a prefix, all of them required. Words are runs of
// letters and digits (any non-ASCII character counts as a letter); "" when
// the text has none.
std::string ftsQueryForText(std::string_view text);

}  // namespace searchindex
