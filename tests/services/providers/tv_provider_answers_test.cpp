/*
 * Feeds literal XML bodies to the parsers of the provider service's answers and checks what they
 * extract. Three of the parsers answer in two layers: the outer optional is empty when the body is
 * not an acceptable document, the inner one when the document lacks a usable value. Callers can
 * thus tell a broken answer from an empty one. The provider list needs one layer only, since an
 * empty list already says that there are none.
 */
#include "services/providers/tv_provider_answers.h"

#include <gtest/gtest.h>

namespace {

using namespace ovl;
namespace answers = ovl::tv_provider_answers;

TEST(TVProviderAnswersTest, ServiceIdentifierIsTheFirstNumericKpiid)
{
    struct Case {
        const char* body;
        // Whether the outer optional is filled, that is, whether the body was accepted as a
        // document.
        bool document;
        std::optional<std::int64_t> identifier;
    };
    // In the second row the nested "none" is skipped, " 12 " is trimmed to 12, and 13 is not
    // reached. A number must fill the element, so 12x does not count. Both bodies with a DOCTYPE
    // are refused outright, even the one whose kpiid is a plain 5, so no entity or outside file
    // plays a part in the result.
    const std::vector<Case> cases = {
        {"<r><kpiid>4711</kpiid></r>", true, 4711},
        {"<r><a><kpiid>none</kpiid></a><kpiid> 12 </kpiid><kpiid>13</kpiid></r>", true, 12},
        {"<r><kpiid>12x</kpiid><kpiid></kpiid></r>", true, std::nullopt},
        {"<r><id>5</id></r>", true, std::nullopt},
        {"", false, std::nullopt},
        {"kpiid=5", false, std::nullopt},
        {"<r><kpiid>5</kpiid>", false, std::nullopt},
        {"<!DOCTYPE r [<!ENTITY e \"5\">]><r><kpiid>&e;</kpiid></r>", false, std::nullopt},
        {"<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r><kpiid>5</kpiid></r>", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = answers::serviceIdentifier(c.body);
        // Has to be an ASSERT, because a mismatch here leaves nothing meaningful to compare below.
        ASSERT_EQ(read.has_value(), c.document) << c.body;
        if (read) {
            EXPECT_EQ(*read, c.identifier) << c.body;
        }
    }
}

TEST(TVProviderAnswersTest, ProvidersAreSortedByNameWithMissingFieldsEmpty)
{
    // One provider sits inside a group, so the search covers nested elements. A provider without a
    // numeric clientid or without a name is kept, with that field empty.
    const auto list = answers::providers(
        "<zip><provider><clientid>3</clientid><name>Mesa Cable</name></provider>"
        "<group><provider><clientid>1</clientid><name>Blue Ridge Fiber</name></provider></group>"
        "<provider><clientid>x</clientid><name>apex Satellite</name></provider>"
        "<provider><name>Coastal TV &amp; Internet</name></provider>"
        "<provider><clientid>9</clientid></provider></zip>");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 5u);
    // The order is by character code, not by alphabet: the empty name comes first, and lowercase
    // "apex" follows "Mesa" because 'a' is 97 and 'M' is 77.
    const std::vector<std::string> names = {"", "Blue Ridge Fiber", "Coastal TV & Internet", "Mesa Cable",
                                            "apex Satellite"};
    const std::vector<std::optional<std::int64_t>> ids = {9, 1, std::nullopt, 3, std::nullopt};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ((*list)[i].name, names[i]);
        EXPECT_EQ((*list)[i].clientID, ids[i]);
    }
    // A document without providers is a valid empty list, while the truncated one below gives no
    // list at all.
    const auto none = answers::providers("<zip><message>No providers</message></zip>");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_FALSE(answers::providers("<zip><provider>"));
}

TEST(TVProviderAnswersTest, ProviderMessageComesFromTheFirstClientinfoWithANumericClientid)
{
    // The first clientinfo is skipped together with its message because "n/a" is not a number, and
    // the third is ignored because the second already fits. The name comes from the argument, not
    // from the answer's name element.
    const auto detail = answers::providerMessage(
        "<m><clientinfo><clientid>n/a</clientid><sd_message>wrong</sd_message></clientinfo>"
        "<clientinfo><clientid>42</clientid><provider_phone>1-800-555-0142</provider_phone>"
        "<sd_netid>7</sd_netid><sd_affiliate>KOVL</sd_affiliate><sd_channel>212</sd_channel>"
        "<sd_heading>Carried</sd_heading><sd_message>Great news! Mesa Cable carries the channel.</sd_message>"
        "<name>Another name</name></clientinfo>"
        "<clientinfo><clientid>43</clientid></clientinfo></m>",
        "Mesa Cable");
    ASSERT_TRUE(detail && *detail);
    const auto& provider = **detail;
    EXPECT_EQ(provider.clientID, 42);
    EXPECT_EQ(provider.name, "Mesa Cable");
    EXPECT_EQ(provider.phone, "1-800-555-0142");
    EXPECT_EQ(provider.netID, 7);
    EXPECT_EQ(provider.affiliate, "KOVL");
    EXPECT_EQ(provider.channel, "212");
    EXPECT_EQ(provider.heading, "Carried");
    EXPECT_EQ(provider.message, "Great news! Mesa Cable carries the channel.");

    // The document is sound but its only clientid is empty, so the outer optional is filled and
    // the inner one is not.
    const auto unusable = answers::providerMessage("<m><clientinfo><clientid/></clientinfo></m>", "Mesa Cable");
    ASSERT_TRUE(unusable);
    EXPECT_FALSE(*unusable);
    EXPECT_FALSE(answers::providerMessage("<m>", "Mesa Cable"));
}

TEST(TVProviderAnswersTest, RequestResultIsTheFirstResultOfARequest)
{
    EXPECT_EQ(answers::requestResult("<x><request><result>OK</result><result>2</result></request></x>"),
              std::optional<std::optional<std::string>>(std::string("OK")));
    // A result outside a request does not count. The expected value is spelled out as a filled
    // outer optional around an empty inner one, since a bare nullopt would mean that the body was
    // no document.
    EXPECT_EQ(answers::requestResult("<x><result>OK</result></x>"),
              std::optional<std::optional<std::string>>(std::optional<std::string>()));
    EXPECT_EQ(answers::requestResult("not xml"), std::nullopt);
}

}  // namespace
