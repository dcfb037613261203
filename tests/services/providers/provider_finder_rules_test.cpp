/*
 * Pins down the finder's decision rules, which are plain functions of their arguments: which found
 * place yields a ZIP code, which message means the channel is carried, what a request form lacks,
 * and which comments are sent. The tests mostly walk tables whose rows are independent of each
 * other, and a failing row prints its inputs.
 */
#include "services/providers/provider_finder_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace ovl;
using namespace ovl::provider_finder;

TEST(ProviderFinderRulesTest, OnlyAUSPlaceWithAFiveDigitPostalCodeGivesAZipCode)
{
    struct Case {
        FoundPlace place;
        // Empty when the place did not come from typed text; otherwise the found postal code has
        // to equal it.
        std::optional<std::string> typed;
        std::optional<std::string> zip;
    };
    // The third row finds 10002 for a typed 10001 and gives nothing, so a near match is not
    // accepted. The last row shows that a ZIP+4 code is refused, not cut to its first five digits.
    const std::vector<Case> cases = {
        {{"10001", "US"}, "10001", "10001"},
        {{"10001", "US"}, std::nullopt, "10001"},
        {{"10002", "US"}, "10001", std::nullopt},
        {{"1000", "US"}, "1000", std::nullopt},
        {{"1000A", "US"}, "1000A", std::nullopt},
        {{"", "US"}, "", std::nullopt},
        {{std::nullopt, "US"}, std::nullopt, std::nullopt},
        {{"75008", "FR"}, std::nullopt, std::nullopt},
        {{"75008", "FR"}, "75008", std::nullopt},
        {{"10001-1234", "US"}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zipCodeOfPlace(c.place, c.typed), c.zip)
            << c.place.postalCode.value_or("(none)") << " " << c.place.isoCountryCode;
    // The last text is five full-width digits, 15 bytes in UTF-8, so only ASCII digits count.
    for (const char* text : {"", "1234", "123456", "1234a", " 1234", "１２３４５"}) EXPECT_FALSE(isZipCode(text)) << text;
    EXPECT_TRUE(isZipCode("02134"));
}

TEST(ProviderFinderRulesTest, GreatNewsAtTheStartMeansTheProviderCarriesTheChannel)
{
    // The match is case-sensitive and anchored at the first character: a leading space or a later
    // mention is not enough.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Great news! Peachtree Cable carries the Orvandelyte Channel.", true},
        {"Great news", true},
        {"great news! It carries the channel.", false},
        {"GREAT NEWS", false},
        {" Great news", false},
        {"Sadly no. Great news may come later.", false},
        {"", false},
    };
    for (const auto& [message, carries] : cases) {
        OVLTVExtendedDetailTVProvider provider;
        provider.message = message;
        EXPECT_EQ(carriesChannel(provider), carries) << message;
    }
}

TEST(ProviderFinderRulesTest, RequestFormIsCheckedInOrder)
{
    struct Case {
        const char* first;
        const char* last;
        const char* email;
        std::optional<std::string> error;
    };
    // Rows with several bad fields fix the order: with an empty last name and a malformed address,
    // the last name is reported. Names and addresses of whitespace alone count as missing, yet a
    // real address is not trimmed, so its leading space makes it invalid.
    const std::vector<Case> cases = {
        {"", "", "", "Please enter a first name."},
        {" \n\t", "Lee", "ann@example.org", "Please enter a first name."},
        {"Ann", "", "not an address", "Please enter a last name."},
        {"Ann", "\r\n", "", "Please enter a last name."},
        {"Ann", "Lee", "  ", "Please enter an email address."},
        {"Ann", "Lee", "ann@example", "Please enter a valid email address."},
        {"Ann", "Lee", " ann@example.org", "Please enter a valid email address."},
        {"Ann", "Lee", "ann@example.org", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(requestFormError(c.first, c.last, c.email), c.error) << c.first << "|" << c.last << "|" << c.email;
    // Only a text equal to the placeholder is dropped; one that merely begins with it is sent
    // whole.
    EXPECT_EQ(commentsToSend("Comments"), "");
    EXPECT_EQ(commentsToSend("Comments welcome"), "Comments welcome");
}

}  // namespace
