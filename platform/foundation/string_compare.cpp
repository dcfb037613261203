/*
 * Compares, searches and case-maps UTF-8 text by way of ICU. Comparison and search first turn both
 * texts into code point strings folded with the same options, so whatever the options ignore is
 * gone before the texts meet. After that the work is on plain code points: in order, digit run by
 * digit run, or as a substring search. Upper- and lowercasing skip that folding and go from UTF-8
 * to UTF-16 and back.
 */
#include "platform/foundation/string_compare.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include "platform/foundation/unicode_text.h"

namespace foundation {

namespace {

}  // namespace

std::u32string foldedString(std::string_view text, unsigned options)
{
    icu::UnicodeString s = unicodeString(text);
    UErrorCode status = U_ZERO_ERROR;
    if (options & kDiacriticInsensitive) {
        // Built on first use and kept for the life of the process. Freezing makes the set
        // immutable, so threads can share it without a lock.
        static const icu::UnicodeSet* marks = [] {
            UErrorCode setStatus = U_ZERO_ERROR;
            auto* set = new icu::UnicodeSet(icu::UnicodeString("[:Mn:]", -1, US_INV), setStatus);
            set->freeze();
            return set;
        }();
        // Decomposition splits "é" into "e" and U+0301. The accent is a nonspacing mark (Mn), so
        // dropping the marks leaves "e".
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString decomposed = nfd->normalize(s, status);
            icu::UnicodeString stripped;
            for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
                UChar32 c = decomposed.char32At(i);
                if (!marks->contains(c)) stripped.append(c);
            }
            s = stripped;
        }
    }
    if (options & kCaseInsensitive) s.foldCase(U_FOLD_CASE_DEFAULT);
    // Composing happens whatever the options, so even a literal compare finds "é" as one code
    // point equal to "e" followed by U+0301. It comes last because the steps before it can leave
    // decomposed text.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) s = nfc->normalize(s, status);

    std::u32string out;
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) out.push_back(static_cast<char32_t>(s.char32At(i)));
    return out;
}

namespace {

std::u32string folded(std::string_view text, unsigned options) { return foldedString(text, options); }

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Compares digit runs by value: leading zeros do not count, then the longer
// run is the larger number, then the digits decide.
int compareNumeric(const std::u32string& a, const std::u32string& b)
{
    // For "2.10" and "2.9" the "2" and "." match one by one, then the runs "10" and "9" differ in
    // length and the result is 1.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t runA = i, runB = j;
            while (runA < a.size() && a[runA] == U'0') ++runA;
            while (runB < b.size() && b[runB] == U'0') ++runB;
            std::size_t endA = runA, endB = runB;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            // No run is converted to an integer, so its length cannot overflow anything. "007" and
            // "7" both leave "7" here and tie, as do "0" and "00", which leave nothing.
            if (endA - runA != endB - runB) return endA - runA < endB - runB ? -1 : 1;
            int digits = a.compare(runA, endA - runA, b, runB, endB - runB);
            if (digits != 0) return digits < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One text ran out with all before it equal, so the longer one comes after: "2" is before
    // "2.0".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

int compareStrings(std::string_view a, std::string_view b, unsigned options)
{
    std::u32string x = folded(a, options);
    std::u32string y = folded(b, options);
    if (options & kNumeric) return compareNumeric(x, y);
    int order = x.compare(y);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool containsString(std::string_view text, std::string_view fragment, unsigned options)
{
    // An empty fragment counts as not contained, whereas find() would report it at position 0.
    if (fragment.empty()) return false;
    return folded(text, options).find(folded(fragment, options)) != std::u32string::npos;
}

int compareVersions(std::string_view a, std::string_view b) { return compareStrings(a, b, kNumeric); }

std::string uppercased(std::string_view text)
{
    icu::UnicodeString s = unicodeString(text);
    // The root locale keeps language rules out: under Turkish rules "i" would become "İ". The
    // result can be longer than the input, as "ß" becomes "SS".
    s.toUpper(icu::Locale::getRoot());
    return utf8String(s);
}

std::string lowercased(std::string_view text)
{
    icu::UnicodeString s = unicodeString(text);
    s.toLower(icu::Locale::getRoot());
    return utf8String(s);
}

}  // namespace foundation
