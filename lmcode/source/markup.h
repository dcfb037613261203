#pragma once

#include <map>
#include <string>
#include <vector>

#include "lmcode/source/text_layout.h"

namespace lm {

class Font;

// Rich text read from markup: the character data in document order and one
// range per element, inner before outer (the whole text last).
struct Markup {
    std::string plainText;
    std::vector<FormattingRange> ranges;
};

// Reads the markup of a rich text box. Every element makes a range over
// the text it holds: an element named like a registered style key gives its
// "font"; the attributes "tracking" and "leading" (numbers, 0 when not one)
// and "color" (a colour text, dropped when it does not parse) give theirs.
// Whitespace between elements is kept; comments, CDATA sections and
// processing instructions add no text. The escapes &amp; &lt; &gt; &quot;
// and &apos; and numeric references to valid characters stand for their
// characters; any other & (a bare one, a reference to NUL or a surrogate) is
// ordinary text. Markup that is not well formed never loses text: a '<' that
// starts no element and a close tag that closes no open element are shown
// as text (one log line), an element left open ends with the text, and a
// close tag also ends the elements left open inside it. Elements nested more
// than 64 deep keep their text but make no range. Bytes that are not valid
// UTF-8 pass through and are counted by the decoder.
Markup parseMarkup(const std::string& text, const std::map<std::string, Font*>& fonts);

// Text from outside (a feed, a database) made safe to place into markup:
// & < > " and ' become escapes, so it can never open or close an element.
std::string escapeMarkup(const std::string& text);

}  // namespace lm
