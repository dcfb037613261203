/*
 * Builds immutable sets of code points on ICU and uses them to replace, remove or trim characters
 * in UTF-8 text. Each set is filled or changed while still private to one function, then frozen
 * and handed to a CharacterSet, so copies can share it. Replacing walks the UTF-8 bytes directly,
 * while trimming goes through a UTF-16 string.
 */
#include "platform/foundation/character_set.h"

#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <utf8.h>

#include "platform/foundation/unicode_text.h"

namespace foundation {

namespace {

// Copies of a frozen ICU set stay frozen (and ignore changes) unless thawed.
std::shared_ptr<icu::UnicodeSet> thawedCopy(const icu::UnicodeSet& set)
{
    return std::shared_ptr<icu::UnicodeSet>(set.cloneAsThawed());
}

}  // namespace

CharacterSet CharacterSet::fromPattern(const char* pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    auto set = std::make_shared<icu::UnicodeSet>(icu::UnicodeString(pattern, -1, US_INV), status);
    // A pattern ICU cannot parse gives an empty set instead of an error, so contains() is then
    // false for every code point.
    if (U_FAILURE(status)) set = std::make_shared<icu::UnicodeSet>();
    set->freeze();
    return CharacterSet(std::move(set));
}

CharacterSet CharacterSet::punctuation()
{
    static const CharacterSet set = fromPattern("[:P:]");
    return set;
}

CharacterSet CharacterSet::whitespace()
{
    // Category Zs holds the space characters but no tab, hence the extra U+0009. Line breaks stay
    // out of this set.
    static const CharacterSet set = fromPattern("[[:Zs:]\\u0009]");
    return set;
}

CharacterSet CharacterSet::whitespaceAndNewlines()
{
    // Category Z adds the line and paragraph separators. Tab to carriage return and U+0085 are
    // control characters, so they must be named.
    static const CharacterSet set = fromPattern("[[:Z:]\\u0009-\\u000D\\u0085]");
    return set;
}

CharacterSet CharacterSet::urlPathAllowed()
{
    // The marks go in as plain characters because - and & have meanings of their own in a set
    // pattern.
    static const CharacterSet set = fromPattern("[A-Za-z0-9]").adding(ofCharacters("!$&'()*+,-./:=@_~"));
    return set;
}

CharacterSet CharacterSet::ofCharacters(std::string_view characters)
{
    auto set = std::make_shared<icu::UnicodeSet>();
    // addAll() takes the text apart into code points; add() would store the whole text as one
    // multi-character element.
    set->addAll(unicodeString(characters));
    set->freeze();
    return CharacterSet(std::move(set));
}

CharacterSet CharacterSet::inverted() const
{
    auto set = thawedCopy(*set_);
    set->complement();
    set->freeze();
    return CharacterSet(std::move(set));
}

CharacterSet CharacterSet::removing(const CharacterSet& other) const
{
    auto set = thawedCopy(*set_);
    set->removeAll(*other.set_);
    set->freeze();
    return CharacterSet(std::move(set));
}

CharacterSet CharacterSet::adding(const CharacterSet& other) const
{
    auto set = thawedCopy(*set_);
    set->addAll(*other.set_);
    set->freeze();
    return CharacterSet(std::move(set));
}

bool CharacterSet::contains(char32_t codePoint) const { return set_->contains(static_cast<UChar32>(codePoint)); }

std::string replacingCharacters(std::string_view text, const std::function<bool(char32_t)>& isMember,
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
            // A byte that does not decode is copied without asking isMember, and decoding resumes
            // one byte later. The position is set from start, so the loop moves on wherever the
            // failed call left it.
            out += *start;
            it = start + 1;
            continue;
        }
        if (isMember(c)) out += replacement;
        else out.append(start, it);
    }
    return out;
}

std::string replacingCharacters(std::string_view text, const CharacterSet& set, std::string_view replacement)
{
    return replacingCharacters(text, [&set](char32_t c) { return set.contains(c); }, replacement);
}

std::string removingCharacters(std::string_view text, const CharacterSet& set)
{
    return replacingCharacters(text, set, "");
}

std::string trimmingCharacters(std::string_view text, const CharacterSet& set)
{
    icu::UnicodeString source = unicodeString(text);
    int32_t start = 0;
    int32_t end = source.length();
    while (start < end && set.contains(static_cast<char32_t>(source.char32At(start)))) start = source.moveIndex32(start, 1);
    // Steps back by whole code points, so a surrogate pair is not split. For " a " start is 1 and
    // end goes from 3 to 2. If all characters belong to the set, start has reached end and the
    // result is empty.
    while (end > start) {
        int32_t previous = source.moveIndex32(end, -1);
        if (!set.contains(static_cast<char32_t>(source.char32At(previous)))) break;
        end = previous;
    }
    return utf8String(source.tempSubStringBetween(start, end));
}

std::string trimmingWhitespace(std::string_view text)
{
    return trimmingCharacters(text, CharacterSet::whitespaceAndNewlines());
}

}  // namespace foundation
