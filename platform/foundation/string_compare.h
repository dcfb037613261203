#pragma once

#include <string>
#include <string_view>

namespace foundation {

// How two texts are compared or searched. Texts are UTF-8.
enum CompareOptions : unsigned {
    kLiteralCompare = 0,
    kCaseInsensitive = 1u << 0,       // full Unicode case folding ("STRASSE" matches "straße")
    kDiacriticInsensitive = 1u << 1,  // "é" matches "e"
    kNumeric = 1u << 2,               // runs of digits compare by value ("2.10" after "2.9")
};

// -1, 0 or 1, comparing code point by code point after the options' folding.
int compareStrings(std::string_view a, std::string_view b, unsigned options = kLiteralCompare);
bool containsString(std::string_view text, std::string_view fragment, unsigned options = kLiteralCompare);
// The text as the options see it, as code points: containsString(t, f, o)
// is foldedString(t, o) holding foldedString(f, o), for callers that search
// one text many times.
std::u32string foldedString(std::string_view text, unsigned options);

// Numeric comparison of version texts: "2.10" is after "2.9", "4.2" equals "4.2".
int compareVersions(std::string_view a, std::string_view b);

// Unicode case mapping independent of the device's language.
std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);

}  // namespace foundation
