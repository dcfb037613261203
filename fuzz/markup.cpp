// lmcode's rich-text markup: any text reads into plain text and ranges that
// lie inside it, inner before outer, the whole text last; and any text,
// escaped, reads back as itself with no range but the whole.
#include "fuzz/fuzz_input.h"
#include "lmcode/source/markup.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(ovl_fuzz::text(data, size));
    const std::map<std::string, lm::Font*> fonts{{"", nullptr}, {"b", nullptr}, {"i", nullptr}};
    const lm::Markup markup = lm::parseMarkup(text, fonts);
    require(!markup.ranges.empty());
    const auto& whole = markup.ranges.back();
    require(whole.start == 0);
    for (const auto& range : markup.ranges) require(0 <= range.start && range.start <= range.end && range.end <= whole.end);

    const lm::Markup escaped = lm::parseMarkup(lm::escapeMarkup(text), fonts);
    require(escaped.plainText == text);
    require(escaped.ranges.size() == 1);
    return 0;
}
