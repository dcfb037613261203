/*
 * Runs the provider API client against the demo channel service and checks the lookups and the
 * request form from end to end. One service object serves the whole suite; before each test its
 * faults are cleared and the client's shared settings are pointed at it, and afterwards those
 * settings return to their defaults. Answers arrive through callbacks on the main loop, so each
 * request is followed by a bounded wait until a callback has set a local variable.
 */
#include <gtest/gtest.h>

#include "services/providers/tv_provider_api.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/providers/provider_calls.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using namespace ovl;
using foundation::Value;
using Request = OVLTVProviderAPI::Request;

// The client against the demo channel service's provider lookup answers.
class DemoProviderServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service = new channel_service::ChannelServiceProcess(); }
    static void TearDownTestSuite() { delete service; }
    void SetUp() override
    {
        // The service outlives the single test, so a fault set in one test would otherwise still
        // be active in the next.
        service->control(Value::dictionary({{"action", "clearFaults"}}));
        OVLTVProviderAPISettings::shared().baseURL = service->baseURL();
    }
    void TearDown() override { OVLTVProviderAPISettings::shared() = {}; }

    struct Lookup {
        std::optional<std::vector<OVLTVExtendedDetailTVProvider>> details;
        std::optional<foundation::Error> failure;
    };

    static Lookup lookUp(std::int64_t identifier, const std::string& zip)
    {
        // The callbacks write into this local by reference, so the main loop has to run until one
        // of them has fired before the result is returned.
        Lookup lookup;
        OVLTVProviderAPI::getAPIProviderExtendedDetailList(
            identifier, zip, [&](const auto& list) { lookup.details = list; }, nullptr,
            [&](const Request&, const foundation::Error& error) { lookup.failure = error; });
        EXPECT_TRUE(bounded::runMainLoopUntil([&] { return lookup.details || lookup.failure; }));
        return lookup;
    }

    static inline channel_service::ChannelServiceProcess* service = nullptr;
};

TEST_F(DemoProviderServiceTest, ZipCodesAnswerWithTheirProvidersAndVerdicts)
{
    const auto identifier = provider_testing::fetchIdentifier();
    ASSERT_EQ(identifier, 4242);

    struct Case {
        const char* zip;
        std::vector<std::pair<std::string, bool>> providers;  // name, carries the channel
    };
    // Names are compared by position, so the order counts. The last zip code has no providers: its
    // empty list is still an answer, not a failure.
    const std::vector<Case> cases = {
        {"10001", {{"Empire Cable & Internet", false}, {"Hudson Valley Fiber", true}, {"Liberty Satellite TV", true}}},
        {"30301", {{"Peachtree Cable", true}}},
        {"60601", {{"Lakeshore Broadband", false}}},
        {"80202", {{"Front Range Cable", true}}},
        {"73301", {}},
    };
    for (const auto& c : cases) {
        const auto lookup = lookUp(*identifier, c.zip);
        ASSERT_TRUE(lookup.details) << c.zip;
        ASSERT_EQ(lookup.details->size(), c.providers.size()) << c.zip;
        for (std::size_t i = 0; i < c.providers.size(); ++i) {
            const auto& provider = (*lookup.details)[i];
            EXPECT_EQ(provider.name, c.providers[i].first);
            EXPECT_EQ(provider.message.starts_with("Great news"), c.providers[i].second) << provider.message;
            // A channel number is present exactly where the message is positive.
            EXPECT_EQ(provider.channel.empty(), !c.providers[i].second);
            EXPECT_TRUE(provider.netID);
        }
    }
}

TEST_F(DemoProviderServiceTest, AnUnknownIdentifierAndAFaultSwitchFailTheLookup)
{
    const auto refused = lookUp(17, "10001");
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->code(), 403);

    service->control(Value::dictionary(
        {{"action", "setFault"}, {"path", "/xml/template/Orvandelyte_ProviderMessage.xml"}, {"status", 500}}));
    // The identifier is valid this time, so the 500 comes from the fault and not from a refusal as
    // above.
    const auto failed = lookUp(4242, "10001");
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->code(), 500);
    EXPECT_FALSE(failed.details);
}

TEST_F(DemoProviderServiceTest, TheRequestFormIsAnsweredAndLoggedWithoutPersonalData)
{
    std::optional<std::string> result;
    // A separate flag, because the result may be empty even when the form was answered.
    bool answered = false;
    OVLTVProviderAPI::sendForm(
        4242, 1102, 6102, "Marguerite", "Okonkwo", "m.okonkwo@example.org", "Please add it & soon",
        [&](const Request&, const std::optional<std::string>& text) {
            result = text;
            answered = true;
        },
        nullptr);
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return answered; }));
    EXPECT_EQ(result, "Success");

    const Value log = service->controlQuery("/_control/requests");
    std::string formQuery;
    // A later match overwrites an earlier one, so the query of the last form request in the log is
    // kept.
    for (const auto& entry : log["requests"].asArray())
        if (entry["path"].asString() == "/xml/template/Orvandelyte_Request.xml") formQuery = entry["query"].asString();
    // The IDs stay readable while names, address and comment are withheld. The "&" in the comment
    // must not show up as the start of another parameter.
    EXPECT_EQ(formQuery, "kpiid=4242&clientid=1102&netid=6102&fname=(withheld)&lname=(withheld)&email=(withheld)"
                         "&comments=(withheld)&optin1=T&source=xmlfeed");
}

}  // namespace
