/*
 * Replaces or removes characters of UTF-8 text that a set picks out, and supplies the core count
 * and reachability names. A set is a function over one code point, so the text is decoded before
 * the test and a multi-byte character is kept or replaced whole.
 */
#include "phone/data/string_tools.h"

#include <memory>
#include <set>
#include <thread>

#include <unicode/uchar.h>
#include <utf8.h>

namespace ovl {

CharacterSet punctuationCharacterSet()
{
    // ICU counts Unicode punctuation here, not symbols, so "!" is in the set and "$" is not.
    return [](char32_t c) { return u_ispunct(static_cast<UChar32>(c)) != 0; };
}

CharacterSet characterSetWithCharactersInString(std::string_view characters)
{
    // Shared, so copies of the returned function use one set, which lives as long as the last
    // copy.
    auto members = std::make_shared<std::set<char32_t>>();
    auto it = characters.begin();
    while (it != characters.end()) {
        char32_t c = 0;
        try {
            c = static_cast<char32_t>(utf8::next(it, characters.end()));
        } catch (const utf8::exception&) {
            // Skips one malformed byte and decodes again from the next.
            ++it;
            continue;
        }
        members->insert(c);
    }
    return [members](char32_t c) { return members->count(c) > 0; };
}

std::string gvn_stringByReplacingCharactersInSet(std::string_view text, const CharacterSet& set,
                                                 std::string_view replacement)
{
    std::string out;
    out.reserve(text.size());
    auto it = text.begin();
    while (it != text.end()) {
        auto start = it;
        char32_t c = 0;
        try {
            c = static_cast<char32_t>(utf8::next(it, text.end()));
        } catch (const utf8::exception&) {
            // A malformed byte is copied as it is, without asking the set, and decoding resumes
            // one byte later.
            out += *start;
            it = start + 1;
            continue;
        }
        // Characters are replaced one by one and runs are not merged: "a--b" with "-" replaced by
        // "_" gives "a__b".
        if (set(c))
            out += replacement;
        else
            out.append(start, it);
    }
    return out;
}

std::string gvn_stringByRemovingCharactersInSet(std::string_view text, const CharacterSet& set)
{
    return gvn_stringByReplacingCharactersInSet(text, set, "");
}

int ovl_numberOfProcessorCores()
{
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown; callers get at least 1.
    return n == 0 ? 1 : static_cast<int>(n);
}

std::string ovl_reachabilityStatusStringForStatus(int status)
{
    switch (status) {
    case 0: return "Not Reachable";
    case 1: return "Reachable Via WiFi";
    case 2: return "Reachable Via WWAN";
    default: return {};
    }
}

}  // namespace ovl
