#pragma once

#include <string>
#include <string_view>

namespace searchindex {

// The full-text query for what a viewer typed: every word of the text, each
// quoted (so no text can become query syntax) and matched as a prefix, all
// of them required. Words are runs of letters and digits (any non-ASCII
// character counts as a letter); "" when the text has none.
std::string ftsQueryForText(std::string_view text);

}  // namespace searchindex
