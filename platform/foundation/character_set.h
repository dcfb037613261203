#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class UnicodeSet;
U_NAMESPACE_END

namespace foundation {

// A set of Unicode code points, built on ICU's sets so the Unicode classes
// (punctuation, white space) are the standard's, not a table of our own.
// Copies share one immutable set.
class CharacterSet {
public:
    // Every character of the Unicode punctuation class (general category P).
    static CharacterSet punctuation();
    static CharacterSet whitespace();
    static CharacterSet whitespaceAndNewlines();
    // What a URL path may hold unescaped: ASCII letters and digits and
    // ! $ & ' ( ) * + , - . / : = @ _ ~
    static CharacterSet urlPathAllowed();
    // Exactly the characters of the UTF-8 text.
    static CharacterSet ofCharacters(std::string_view characters);

    CharacterSet inverted() const;
    CharacterSet removing(const CharacterSet& other) const;
    CharacterSet adding(const CharacterSet& other) const;
    bool contains(char32_t codePoint) const;

private:
    explicit CharacterSet(std::shared_ptr<const icu::UnicodeSet> set) : set_(std::move(set)) {}
    static CharacterSet fromPattern(const char* pattern);
    std::shared_ptr<const icu::UnicodeSet> set_;
};

// Every character of the set becomes one copy of the replacement; bytes that
// are not UTF-8 stay as they are.
std::string replacingCharacters(std::string_view text, const CharacterSet& set, std::string_view replacement);
// The same with the set given as a membership test.
std::string replacingCharacters(std::string_view text, const std::function<bool(char32_t)>& isMember,
                                std::string_view replacement);
std::string removingCharacters(std::string_view text, const CharacterSet& set);
// Drops characters of the set from both ends.
std::string trimmingCharacters(std::string_view text, const CharacterSet& set);
std::string trimmingWhitespace(std::string_view text);

}  // namespace foundation
