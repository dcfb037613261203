/*
 * Checks comparing, searching, case mapping, character sets, percent coding and collation on
 * Unicode text. Most tests are tables of inputs with the expected result, and a failing row prints
 * its texts. The last test ties the functions together: sort keys must order texts as
 * localizedCompare does, and searching folded texts must agree with containsString.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/character_set.h"
#include "platform/foundation/collation.h"
#include "platform/foundation/percent_encoding.h"
#include "platform/foundation/string_compare.h"

namespace {

using namespace foundation;

TEST(StringCompare, CaseAndDiacriticFolding)
{
    struct Case {
        const char* a;
        const char* b;
        unsigned options;
        int expected;
    };
    // Folding only case leaves é after e, hence 1; folding accents as well makes both texts cafe,
    // hence 0. With accents alone folded, Ånd becomes And, and A sorts before a, hence -1. The ß
    // folds to ss, so texts of different length can be equal.
    const Case cases[] = {
        {"Café", "CAFÉ", kCaseInsensitive, 0},
        {"Café", "cafe", kCaseInsensitive, 1},
        {"Café", "cafe", kCaseInsensitive | kDiacriticInsensitive, 0},
        {"Cafe\u0301", "Café", kLiteralCompare, 0},  // decomposed and composed are one text
        {"straße", "STRASSE", kCaseInsensitive, 0},
        {"Ånd", "and", kDiacriticInsensitive, -1},
        {"Ånd", "and", kDiacriticInsensitive | kCaseInsensitive, 0},
        {"apple", "Apple", kLiteralCompare, 1},
        {"", "", kCaseInsensitive, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareStrings(c.a, c.b, c.options), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(StringCompare, SearchWithFolding)
{
    EXPECT_TRUE(containsString("Orvandelyte Crème Brûlée Special", "CREME BRULEE", kCaseInsensitive | kDiacriticInsensitive));
    // Case folding alone leaves the accents, and in the next check accent folding alone leaves the
    // capital C, so neither matches.
    EXPECT_FALSE(containsString("Orvandelyte Crème Brûlée Special", "CREME BRULEE", kCaseInsensitive));
    EXPECT_FALSE(containsString("Crème", "creme", kDiacriticInsensitive));
    EXPECT_TRUE(containsString("abc", "b"));
    // An empty search text counts as not found, unlike std::string::find, which finds it at 0.
    EXPECT_FALSE(containsString("abc", ""));
}

TEST(StringCompare, VersionsCompareByNumber)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Parts compare as numbers, so 10 is above 9 and 02 equals 2. When one version runs out of
    // parts it is the lower one, even if the rest is zero: 3 comes before 3.0.
    const Case cases[] = {
        {"2.10", "2.9", 1}, {"2.9", "2.10", -1}, {"4.2", "4.2", 0},   {"4.2", "4.2.1", -1},
        {"10.0", "9.9", 1}, {"1.02", "1.2", 0},  {"1.0.10", "1.0.9", 1}, {"3", "3.0", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(CaseMapping, FullUnicodeUpperAndLowerCase)
{
    // Upper case can be longer than its source, as ß becomes two letters.
    EXPECT_EQ(uppercased("straße"), "STRASSE");
    EXPECT_EQ(uppercased("crème brûlée"), "CRÈME BRÛLÉE");
    EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");  // no Turkish dotted I whatever the device says
    EXPECT_EQ(lowercased("ÉCLAIR Ω"), "éclair ω");
}

TEST(CharacterSets, PunctuationRemovalAndFileNameSanitising)
{
    // The spaces on both sides of the dash stay, which leaves two in a row.
    EXPECT_EQ(removingCharacters("Editor's Pick: “Best” — Vol. 2!", CharacterSet::punctuation()), "Editors Pick Best  Vol 2");
    EXPECT_EQ(removingCharacters("¿Qué? «Oui» 「はい」", CharacterSet::punctuation()), "Qué Oui はい");
    EXPECT_EQ(removingCharacters("$5 + 3 = 8", CharacterSet::punctuation()), "$5 + 3 = 8") << "symbols are not punctuation";
    EXPECT_EQ(removingCharacters("nothing here", CharacterSet::ofCharacters("#")), "nothing here");

    // A feed name made into a file name: what a URL path may not hold becomes
    // "_", then punctuation other than "_" and "-" goes.
    auto sanitised = [](const std::string& name) {
        std::string replaced = replacingCharacters(name, CharacterSet::urlPathAllowed().inverted(), "_");
        // Without this exception the underscores put in by the first step would be removed again
        // as punctuation.
        return removingCharacters(replaced, CharacterSet::punctuation().removing(CharacterSet::ofCharacters("_-")));
    };
    EXPECT_EQ(sanitised("Orvandelyte Editor's Pick Featured Videos"), "Orvandelyte_Editors_Pick_Featured_Videos");
    EXPECT_EQ(sanitised("Editors' Pick"), "Editors_Pick");
    EXPECT_EQ(sanitised("Editors Pick!"), "Editors_Pick");
    // The semicolon may not stand in a path and becomes an underscore. The slash may, so it passes
    // the first step and is removed as punctuation, while $, +, = and ~ are symbols and stay.
    EXPECT_EQ(sanitised("a;b/c-d$e+f=g~h"), "a_bc-d$e+f=g~h");
    // The é takes two bytes in UTF-8 but gives one underscore, since replacement goes by
    // character.
    EXPECT_EQ(sanitised("Café"), "Caf_");
}

TEST(CharacterSets, Trimming)
{
    EXPECT_EQ(trimmingWhitespace("  \t Show Title \n\r"), "Show Title");
    // No-break and em spaces are trimmed as well, and the two spaces inside stay.
    EXPECT_EQ(trimmingWhitespace("\u00A0\u2003inner  space\u2003"), "inner  space");
    EXPECT_EQ(trimmingWhitespace(" \n "), "");
    EXPECT_EQ(trimmingCharacters("--x-y--", CharacterSet::ofCharacters("-")), "x-y");
}

TEST(PercentCoding, PathAllowedSetAndNonAsciiPaths)
{
    // Escapes are written per UTF-8 byte: è is C3 A8 and becomes %C3%A8.
    EXPECT_EQ(percentEncode("/Shows/Crème brûlée;1.json", AllowedCharacters::PathAllowed),
              "/Shows/Cr%C3%A8me%20br%C3%BBl%C3%A9e%3B1.json");
    EXPECT_EQ(percentDecode("/Shows/Cr%C3%A8me%20br%C3%BBl%C3%A9e%3B1.json"), "/Shows/Crème brûlée;1.json");
    EXPECT_EQ(percentEncode("日本", AllowedCharacters::Unreserved), "%E6%97%A5%E6%9C%AC");
    // The encoder and the character set each hold the path rule, so both are checked on the same
    // characters, here the allowed ones and below the refused ones.
    for (char c : std::string("!$&'()*+,-./:=@_~azAZ09")) {
        EXPECT_EQ(percentEncode(std::string(1, c), AllowedCharacters::PathAllowed), std::string(1, c)) << c;
        EXPECT_TRUE(CharacterSet::urlPathAllowed().contains(static_cast<char32_t>(c))) << c;
    }
    for (char c : std::string(" ;?#[]%\"<>\\^`{|}")) {
        EXPECT_NE(percentEncode(std::string(1, c), AllowedCharacters::PathAllowed), std::string(1, c)) << c;
        EXPECT_FALSE(CharacterSet::urlPathAllowed().contains(static_cast<char32_t>(c))) << c;
    }
}

TEST(Collation, SectionsAToZAndHash)
{
    // 26 letters and the # section, which takes digits, leading punctuation, other scripts and
    // empty titles.
    ASSERT_EQ(collationSectionTitles().size(), 27u);
    EXPECT_EQ(collationSectionTitles().back(), "#");
    const std::pair<const char*, const char*> cases[] = {
        {"Ancient Roads", "A"}, {"éclair nights", "E"}, {"E\u0301clair", "E"}, {"zoo", "Z"},
        {"24 Hours", "#"},      {"¡Viva!", "#"},        {"", "#"},             {"Ωmega", "#"},
    };
    for (auto [title, section] : cases) {
        EXPECT_EQ(collationSectionTitles()[collationSectionIndex(title)], section) << title;
    }
    // Plain byte order would put B before a; here letters count before case. Likewise éclair
    // precedes eclairs, because the extra letter outweighs the accent.
    EXPECT_LT(localizedCompare("apple", "Banana"), 0);
    EXPECT_LT(localizedCompare("éclair", "eclairs"), 0);
    EXPECT_GT(localizedCompare("Zebra", "apple"), 0);
}

TEST(Strings, SortKeysAndFoldedTextsAgreeWithTheirComparisons)
{
    const std::vector<std::string> texts{"apple", "Banana", "éclair", "eclairs", "Zebra", "Ägypten", "1969", "", "résumé",
                                         "Resume", "straße", "STRASSE", "Лунный"};
    // Every text meets every other and itself, in both directions.
    for (const auto& a : texts)
        for (const auto& b : texts) {
            const int keys = localizedSortKey(a).compare(localizedSortKey(b));
            // compare may return any positive or negative number, so it is reduced to -1, 0 or 1
            // first.
            EXPECT_EQ(keys < 0 ? -1 : (keys > 0 ? 1 : 0), localizedCompare(a, b)) << a << " / " << b;
            const unsigned options = kCaseInsensitive | kDiacriticInsensitive;
            // find reports an empty text at 0 while containsString says false, so an empty b is
            // ruled out first.
            EXPECT_EQ(!b.empty() && foldedString(a, options).find(foldedString(b, options)) != std::u32string::npos,
                      containsString(a, b, options))
                << a << " / " << b;
        }
}

}  // namespace
