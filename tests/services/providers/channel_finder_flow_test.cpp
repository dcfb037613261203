/*
 * Drives the channel finder from a typed zip code or the device's location through geocoding,
 * identifier, provider list, details and verdict to the request form. The fake services record
 * each request with its callbacks, and the tests invoke those by hand, so they can choose the
 * order of answers and deliver late, empty or failed ones. Results are read from the flow's state,
 * from the messages the fake collects and from the recorded analytics calls. The fixture's helpers
 * bring the flow to a known step, and the form tests extend that fixture to start from a negative
 * verdict.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/sdk/analytics.h"
#include "services/providers/channel_finder_flow.h"
#include "services/providers/channel_finder_texts.h"
#include "tests/services/providers/fake_finder_services.h"

namespace {

using ovl::OVLChannelFinderFlow;
using ovl::OVLTVExtendedDetailTVProvider;
using ovl::OVLTVProvider;
using ovl::OVLTVProviderProcessState;
using ovl::provider_testing::place;
namespace texts = ovl::channel_finder_texts;

// The netID is ten times the clientID, so client 12 gets 120. The two always differ here, and the
// form test would notice if they were swapped.
OVLTVExtendedDetailTVProvider detailed(std::int64_t clientID, std::string name, std::string message)
{
    OVLTVExtendedDetailTVProvider provider;
    provider.clientID = clientID;
    provider.name = std::move(name);
    provider.netID = clientID * 10;
    provider.channel = "212";
    provider.phone = "1-800-555-0142";
    provider.message = std::move(message);
    return provider;
}

const OVLTVProvider kLakeshore{11, "Lakeshore Cable"};
const OVLTVProvider kPrairie{12, "Prairie Fiber TV"};
// The verdict follows the start of the message, so these two providers stand for a positive and a
// negative answer.
const auto kLakeshoreCarries = detailed(11, "Lakeshore Cable", "Great news! Lakeshore Cable carries the channel.");
const auto kPrairieDoesNot = detailed(12, "Prairie Fiber TV", "Sorry, Prairie Fiber TV does not carry the channel.");

class ChannelFinderFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With an identifier in store, an accepted zip code leads straight to a list request.
        // Tests of the identifier fetch reset this value and make a new flow.
        fake.storedIdentifier = 7;
        makeFlow();
    }

    void makeFlow()
    {
        flow = OVLChannelFinderFlow::make(fake.services());
        flow->setStateChanged([this] { states.push_back(flow->processState()); });
    }

    // Types `typed`; the geocoder answers `places`.
    void lookUp(const std::string& typed, std::vector<location::Placemark> places)
    {
        flow->lookupZipCode(typed, [this](const std::string& zip, const location::Location& where) {
            found.push_back(zip);
            foundAt = where;
        });
        ASSERT_FALSE(fake.geocodes.empty());
        fake.geocodes.back().second(places, std::nullopt);
    }

    // A typed 60614 accepted, its providers listed without details.
    void lookUpChicago()
    {
        lookUp("60614", {place("60614", "US", 41.92, -87.65)});
        // Holds only if no list request was recorded earlier, so a test that calls this in a loop
        // has to clear listCalls after each round.
        ASSERT_EQ(fake.listCalls.size(), 1u);
        // Only the interim callback is invoked: names and client IDs are known, but a provider
        // chosen now still needs its details.
        fake.listCalls.back().interim({kLakeshore, kPrairie});
    }

    // Keeps the recorded order, so tests can compare the first and second report by index.
    std::vector<sdk::AnalyticsCall> actions(const std::string& name) const
    {
        std::vector<sdk::AnalyticsCall> matching;
        for (auto& call : recorder.calls("trackAction")) {
            if (call.name == name) matching.push_back(call);
        }
        return matching;
    }

    // Declared first so that virtual time outlives the flow and the fake, whose delayed messages
    // depend on it.
    foundation::ScopedVirtualTime time;
    sdk::AnalyticsRecorder recorder;
    ovl::provider_testing::FakeFinderServices fake;
    std::shared_ptr<OVLChannelFinderFlow> flow;
    std::vector<OVLTVProviderProcessState> states;
    std::vector<std::string> found;
    location::Location foundAt;
};

TEST_F(ChannelFinderFlowTest, ATypedZipCodeCountsOnlyForAUSPlaceWithExactlyThatPostalCode)
{
    struct Case {
        const char* typed;
        std::vector<location::Placemark> places;
        bool accepted;
    };
    // Blanks and line ends around the typed text are ignored, but the rest must equal the postal
    // code of a place in the US. "60614-2301" therefore fails although the geocoder answers 60614,
    // and "60614" fails for a Canadian place, for a place with another code and for one with none.
    const Case cases[] = {
        {"60614", {place("60614", "US")}, true},
        {" 60614\n", {place("60614", "US")}, true},
        {"60614-2301", {place("60614", "US")}, false},
        {"60614", {place("60615", "US")}, false},
        {"K1A 0B1", {place("K1A", "CA")}, false},
        {"60614", {place("60614", "CA")}, false},
        {"60614", {place(std::nullopt, "US")}, false},
        {"abcde", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh fake empties the recorded errors and requests, so the counts below start at zero
        // for each row. The identifier has to be set again before the new flow is made.
        fake = {};
        fake.storedIdentifier = 7;
        makeFlow();
        found.clear();
        lookUp(c.typed, c.places);
        if (c.accepted) {
            EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);
            EXPECT_EQ(flow->zipCode(), "60614");
            EXPECT_EQ(found, std::vector<std::string>{"60614"});
            ASSERT_EQ(fake.listCalls.size(), 1u);
            EXPECT_EQ(fake.listCalls[0].identifier, 7);
            EXPECT_EQ(fake.listCalls[0].zipCode, "60614");
            EXPECT_TRUE(fake.errors.empty());
        } else {
            EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::NothingLookedUp);
            EXPECT_TRUE(found.empty());
            EXPECT_TRUE(fake.listCalls.empty());
            EXPECT_EQ(fake.errors, std::vector<std::string>{texts::kLocationNotFound});
        }
    }
}

TEST_F(ChannelFinderFlowTest, ShortZipCodesAreRejectedBeforeAnyLookup)
{
    // The length is taken after trimming: " 6061 \n" leaves four characters and is short. "6061a"
    // has five and passes, so a letter is not caught at this step but by the geocoder's answer.
    for (const char* text : {"", "    ", "6061", " 6061 \n"}) EXPECT_TRUE(OVLChannelFinderFlow::isShortZipCode(text)) << text;
    for (const char* text : {"60614", "6061a", "60614-2301"}) EXPECT_FALSE(OVLChannelFinderFlow::isShortZipCode(text)) << text;

    lookUpChicago();
    // The rejection comes after a successful lookup, to show that it also discards the zip code
    // state and the provider list.
    flow->rejectZipCode("Please enter a valid 5-digit zip code");
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::NothingLookedUp);
    EXPECT_TRUE(flow->providerList().empty());
    EXPECT_EQ(fake.errors, std::vector<std::string>{"Please enter a valid 5-digit zip code"});
}

TEST_F(ChannelFinderFlowTest, TheCurrentLocationGivesAZipCodeOnlyWhereItHasAUSPostalCode)
{
    flow->lookupCurrentLocation([this](const std::string& zip, const location::Location& where) {
        found.push_back(zip);
        foundAt = where;
    });
    ASSERT_EQ(fake.locates.size(), 1u);
    // The device reports latitude 40.7480 and the geocoder's place 40.7484. The callback must
    // receive the first, while the zip code comes from the place.
    fake.locates[0](location::Location{{40.7480, -73.9960}});
    ASSERT_EQ(fake.reverseGeocodes.size(), 1u);
    fake.reverseGeocodes[0].second({place("10001", "US", 40.7484, -73.9967)}, std::nullopt);
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);
    EXPECT_EQ(found, std::vector<std::string>{"10001"});
    EXPECT_DOUBLE_EQ(foundAt.coordinate.latitude, 40.7480) << "the pin goes where the device is";
    EXPECT_EQ(fake.listCalls.size(), 1u);

    // A lookup without a callback is allowed. This one starts from a known zip code, so its
    // failure must also take the state back to NothingLookedUp.
    flow->lookupCurrentLocation(nullptr);
    fake.locates[1](location::Location{{48.8566, 2.3522}});
    fake.reverseGeocodes[1].second({place(std::nullopt, "", 48.8566, 2.3522)}, std::nullopt);
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::NothingLookedUp);
    EXPECT_EQ(fake.errors, std::vector<std::string>{texts::kLocationNotFound});

    flow->lookupCurrentLocation(nullptr);
    // No location at all is shown as location services being off, not as a location that was not
    // found.
    fake.locates[2](std::nullopt);
    EXPECT_EQ(fake.errors.back(), texts::kLocationServicesOff);

    fake.locationServicesEnabled = false;
    flow->lookupCurrentLocation(nullptr);
    // Still the three requests from above: with the services disabled the flow shows the message
    // without asking for a location.
    EXPECT_EQ(fake.locates.size(), 3u);
    EXPECT_EQ(fake.errors.back(), texts::kLocationServicesOff);
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::NothingLookedUp);
}

TEST_F(ChannelFinderFlowTest, EachLookupReportsItsZipCodeOnce)
{
    lookUpChicago();
    // Opening the list and choosing a provider come between the two lookups because neither may
    // report the zip code again. Two lookups give exactly two reports.
    flow->openProviderList();
    flow->chooseProvider(0);
    lookUp("10001", {place("10001", "US")});
    auto reported = actions("Enter Zip");
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].data.at("ov.cf.zipCode").asString(), "60614");
    EXPECT_EQ(reported[1].data.at("ov.cf.zipCode").asString(), "10001");
}

TEST_F(ChannelFinderFlowTest, WithoutAStoredIdentifierItIsFetchedStoredAndUsed)
{
    fake.storedIdentifier.reset();
    makeFlow();
    lookUp("60614", {place("60614", "US")});
    ASSERT_EQ(fake.identifierCalls.size(), 1u);
    // The list request needs an identifier, so it has to wait until the fetch below has answered.
    EXPECT_TRUE(fake.listCalls.empty());
    // The answer 4242 has two effects: it is put in store, and the waiting list request goes out
    // with it without the user typing again.
    fake.identifierCalls[0].first({}, 4242);
    EXPECT_EQ(fake.storedIdentifier, 4242);
    ASSERT_EQ(fake.listCalls.size(), 1u);
    EXPECT_EQ(fake.listCalls[0].identifier, 4242);

    makeFlow();
    lookUp("60614", {place("60614", "US")});
    EXPECT_EQ(fake.identifierCalls.size(), 1u) << "a later finder starts from the stored identifier";
    EXPECT_EQ(fake.listCalls.back().identifier, 4242);
}

TEST_F(ChannelFinderFlowTest, AnAnswerWithoutIdentifierIsTheConnectionError)
{
    fake.storedIdentifier.reset();
    makeFlow();
    lookUp("60614", {place("60614", "US")});
    // This is the success callback, yet without an identifier it must end like a failure: a
    // message, nothing stored and no list request.
    fake.identifierCalls[0].first({}, std::nullopt);
    EXPECT_EQ(fake.errors, std::vector<std::string>{texts::kIdentifierFailed});
    EXPECT_TRUE(fake.listCalls.empty());
    EXPECT_FALSE(fake.storedIdentifier);
}

TEST_F(ChannelFinderFlowTest, ARefusedIdentifierIsFetchedAgainOnceThenTheFailureShows)
{
    // Code 403 in the provider API's own domain means the identifier was refused. Here 7 is
    // refused and forgotten, 8 is fetched and the list is requested again with it. When 8 is
    // refused too, the flow stops and shows the error, which keeps it from fetching identifiers
    // without end.
    const foundation::Error refused(ovl::OVLTVProviderAPI::errorDomain(), 403);
    lookUp("60614", {place("60614", "US")});
    fake.listCalls[0].failure({}, refused);
    EXPECT_FALSE(fake.storedIdentifier) << "the refused identifier is forgotten";
    ASSERT_EQ(fake.identifierCalls.size(), 1u);
    // The first refusal stays silent, because the retry may still succeed.
    EXPECT_TRUE(fake.errors.empty());
    fake.identifierCalls[0].first({}, 8);
    ASSERT_EQ(fake.listCalls.size(), 2u);
    EXPECT_EQ(fake.listCalls[1].identifier, 8);

    fake.listCalls[1].failure({}, refused);
    EXPECT_EQ(fake.identifierCalls.size(), 1u);
    EXPECT_EQ(fake.errors, std::vector<std::string>{texts::kProvidersFailed});
}

TEST_F(ChannelFinderFlowTest, AnyOtherListFailureShowsTheProvidersError)
{
    lookUp("60614", {place("60614", "US")});
    // An error from another domain says nothing about the identifier, so no new one is fetched.
    // The zip code stays known.
    fake.listCalls[0].failure({}, foundation::Error("NSURLErrorDomain", -1001));
    EXPECT_EQ(fake.errors, std::vector<std::string>{texts::kProvidersFailed});
    EXPECT_TRUE(fake.identifierCalls.empty());
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);
}

TEST_F(ChannelFinderFlowTest, AZipCodeWithoutProvidersSaysSo)
{
    lookUp("59001", {place("59001", "US")});
    EXPECT_FALSE(flow->openProviderList()) << "nothing to open before the list has arrived";
    fake.listCalls[0].interim({});
    fake.listCalls[0].success({});
    // The interim and the final callback both brought an empty list, but the message may appear
    // only once.
    EXPECT_EQ(fake.errors, std::vector<std::string>{texts::kNoProvider});
    EXPECT_FALSE(flow->openProviderList());
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);
}

TEST_F(ChannelFinderFlowTest, AProviderChosenBeforeItsDetailsGetsThemAskedForThenTheVerdict)
{
    lookUpChicago();
    ASSERT_TRUE(flow->openProviderList());
    flow->chooseProvider(0);
    ASSERT_EQ(fake.detailCalls.size(), 1u);
    EXPECT_EQ(fake.detailCalls[0].provider.name, "Lakeshore Cable");
    EXPECT_EQ(flow->selectedProvider()->name, "Lakeshore Cable");
    // Choosing alone gives no verdict; the state waits for the details.
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);
    fake.detailCalls[0].success({}, kLakeshoreCarries);
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ChannelAvailable);
    // The phone number was not in the interim list, so the selected provider must have been
    // replaced by the detailed one.
    EXPECT_EQ(flow->selectedProvider()->phone, "1-800-555-0142");
    auto chosen = actions("Choose Provider");
    // The choice is reported once, together with the verdict, which is known only after the
    // details have arrived.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].data.at("ov.cf.tvProvider").asString(), "Lakeshore Cable");
    EXPECT_EQ(chosen[0].data.at("ov.cf.available").asString(), "Yes");
}

TEST_F(ChannelFinderFlowTest, AfterTheDetailsArrivedTheVerdictIsImmediateAndFollowsTheMessage)
{
    struct Case {
        const char* message;
        OVLTVProviderProcessState state;
    };
    // Only a message that begins with "Great news" in exactly this spelling counts as available.
    // Other capitals, the words further on in the text and an empty message all give the negative
    // verdict.
    const Case cases[] = {
        {"Great news! Lakeshore Cable carries the channel.", OVLTVProviderProcessState::ChannelAvailable},
        {"great news, it is not here yet.", OVLTVProviderProcessState::ChannelNotAvailable},
        {"GREAT NEWS", OVLTVProviderProcessState::ChannelNotAvailable},
        {"Not yet. Great news soon.", OVLTVProviderProcessState::ChannelNotAvailable},
        {"", OVLTVProviderProcessState::ChannelNotAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        lookUpChicago();
        fake.listCalls.back().success({detailed(11, "Lakeshore Cable", c.message), kPrairieDoesNot});
        // Taken before the choice, so the comparison below proves that details already at hand are
        // not requested again.
        auto detailRequests = fake.detailCalls.size();
        ASSERT_TRUE(flow->openProviderList());
        flow->chooseProvider(0);
        EXPECT_EQ(fake.detailCalls.size(), detailRequests);
        EXPECT_EQ(flow->processState(), c.state);
        // lookUpChicago expects exactly one recorded list request, so the next round has to start
        // with none.
        fake.listCalls.clear();
    }
}

TEST_F(ChannelFinderFlowTest, OpeningTheListAgainTakesTheVerdictAwayAndDropsALateAnswer)
{
    lookUpChicago();
    flow->openProviderList();
    flow->chooseProvider(1);
    ASSERT_EQ(fake.detailCalls.size(), 1u);
    ASSERT_TRUE(flow->openProviderList());
    // Opening the list withdraws the choice, which makes the answer still under way obsolete.
    // Invoked below, it must change neither the state nor the selection.
    EXPECT_FALSE(flow->selectedProvider());
    fake.detailCalls[0].success({}, kPrairieDoesNot);
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);

    flow->chooseProvider(1);
    // The second request exists because the dropped answer was not kept: choosing the same
    // provider again asks for its details anew.
    fake.detailCalls[1].success({}, kPrairieDoesNot);
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ChannelNotAvailable);
    ASSERT_TRUE(flow->openProviderList());
    // Here a verdict had already been shown. Reopening the list takes the state back to the step
    // where a provider can be chosen, without losing the zip code.
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);
    EXPECT_FALSE(flow->selectedProvider());
}

TEST_F(ChannelFinderFlowTest, AnswersForAReplacedLookupAreDropped)
{
    lookUp("60614", {place("60614", "US")});
    lookUp("10001", {place("10001", "US")});
    // The first list request belongs to 60614, which 10001 has replaced. Neither its interim nor
    // its final answer may fill the list now shown.
    fake.listCalls[0].interim({kLakeshore});
    fake.listCalls[0].success({kLakeshoreCarries});
    EXPECT_TRUE(flow->providerList().empty());
    fake.listCalls[1].interim({kPrairie});
    ASSERT_EQ(flow->providerList().size(), 1u);
    EXPECT_EQ(flow->providerList()[0].name, "Prairie Fiber TV");

    // This lookup stays unanswered, so 10001 remains the accepted zip code while it is pending.
    // The geocoder's answer for the oldest request must not bring 60614 back.
    flow->lookupZipCode("94110", nullptr);
    fake.geocodes[0].second({place("60614", "US")}, std::nullopt);
    EXPECT_EQ(flow->zipCode(), "10001") << "the first geocoding answers after two newer lookups";
}

TEST_F(ChannelFinderFlowTest, ADetailsAnswerWithoutProviderOrAFailureShowsTheDetailsError)
{
    lookUpChicago();
    flow->openProviderList();
    flow->chooseProvider(0);
    // A success callback without a provider is treated like the failure callback further down.
    // Both show the same message and leave the zip code known, so the list can be opened again.
    fake.detailCalls[0].success({}, std::nullopt);
    flow->openProviderList();
    flow->chooseProvider(0);
    fake.detailCalls[1].failure({}, foundation::Error("NSURLErrorDomain", -1004));
    EXPECT_EQ(fake.errors, (std::vector<std::string>{texts::kDetailsFailed, texts::kDetailsFailed}));
    EXPECT_EQ(flow->processState(), OVLTVProviderProcessState::ZipCodeKnown);
}

// Starts each form test with Prairie Fiber TV chosen and found not to carry the channel. The base
// SetUp has to run first because it creates the flow used here. If the final assertion fails, the
// test body is skipped, so the tests can rely on this state.
class RequestFormTest : public ChannelFinderFlowTest {
protected:
    void SetUp() override
    {
        ChannelFinderFlowTest::SetUp();
        lookUpChicago();
        fake.listCalls[0].success({kLakeshoreCarries, kPrairieDoesNot});
        flow->openProviderList();
        flow->chooseProvider(1);
        ASSERT_EQ(flow->processState(), OVLTVProviderProcessState::ChannelNotAvailable);
    }
};

TEST_F(RequestFormTest, AFormTheRulesRefuseShowsTheirErrorAndSendsNothing)
{
    // Several fields are wrong here, but only the first error is shown, and a name made of blanks
    // counts as missing. The second form has valid names and fails on an address whose domain has
    // no dot.
    EXPECT_FALSE(flow->submitRequest("  \n", "", "", "Comments"));
    EXPECT_FALSE(flow->submitRequest("Ada", "Okafor", "ada@example", "Comments"));
    EXPECT_EQ(fake.errors, (std::vector<std::string>{"Please enter a first name.", "Please enter a valid email address."}));
    EXPECT_TRUE(fake.formCalls.empty());
}

TEST_F(RequestFormTest, ASentFormCarriesTheChoiceAndTheTextsAsTypedAndOnlyOneIsPending)
{
    ASSERT_TRUE(flow->submitRequest(" Ada ", "Okafor", "ada.okafor@example.com", "Comments"));
    // Refused because the first form has not been answered yet, so a second press cannot send it
    // twice.
    EXPECT_FALSE(flow->submitRequest(" Ada ", "Okafor", "ada.okafor@example.com", "Comments"));
    ASSERT_EQ(fake.formCalls.size(), 1u);
    const auto& form = fake.formCalls[0];
    EXPECT_EQ(form.identifier, 7);
    EXPECT_EQ(form.clientID, 12);
    EXPECT_EQ(form.netID, 120);
    // The blanks are ignored when the name is checked but sent along as typed.
    EXPECT_EQ(form.firstName, " Ada ");
    EXPECT_EQ(form.email, "ada.okafor@example.com");
    EXPECT_EQ(form.comments, "") << "the placeholder is no comment";

    form.success({}, std::string("OK"));
    EXPECT_FALSE(flow->formPending());
    // The form stops being pending at once, while the message waits about half a second: nothing
    // at 0.49 s, shown at 0.51 s.
    time.advance(0.49);
    EXPECT_TRUE(fake.successes.empty());
    time.advance(0.02);
    EXPECT_EQ(fake.successes, std::vector<std::string>{texts::kRequestSent});

    ASSERT_TRUE(flow->submitRequest("Ada", "Okafor", "ada.okafor@example.com", "Please add it to basic cable."));
    EXPECT_EQ(fake.formCalls[1].comments, "Please add it to basic cable.");
}

TEST_F(RequestFormTest, AFailedFormShowsTheErrorLaterAndLogsNoPersonalData)
{
    std::vector<std::string> logged;
    foundation::setLogCapture([&](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(flow->submitRequest("Ada", "Okafor", "ada.okafor@example.com", "Comments"));
    // The error text itself holds the address and the name, so writing it to the log unchanged
    // would fail the checks below.
    fake.formCalls[0].failure(
        {}, foundation::Error::withDescription("NSURLErrorDomain", -1001,
                                               "timed out for ada.okafor@example.com Ada Okafor"));
    foundation::setLogCapture(nullptr);
    time.advance(0.51);
    EXPECT_EQ(fake.errors, std::vector<std::string>{texts::kRequestFailed});
    // Without at least one captured line the loop below would pass without checking anything.
    ASSERT_FALSE(logged.empty());
    for (const auto& line : logged) {
        EXPECT_EQ(line.find("ada.okafor"), std::string::npos) << line;
        EXPECT_EQ(line.find("Okafor"), std::string::npos) << line;
    }
    EXPECT_TRUE(flow->submitRequest("Ada", "Okafor", "ada.okafor@example.com", "Comments")) << "the viewer may retry";
}

TEST(ChannelFinderTextsTest, TheAvailableResultColoursTheChannelPart)
{
    auto result = texts::availableResult(kLakeshoreCarries);
    EXPECT_EQ(result.text, "Great News -- Orvandelyte Channel is available through Lakeshore Cable on channel 212!");
    // The start and length mark the part to be coloured. The marked range has to take in the
    // channel number and stop before the exclamation mark.
    EXPECT_EQ(result.text.substr(result.channelStart, result.channelLength), "channel 212");
    EXPECT_EQ(texts::notAvailableResult(kPrairieDoesNot),
              "Unfortunately, Prairie Fiber TV does not offer Orvandelyte Channel in your area.");
    EXPECT_EQ(texts::availableContact(kLakeshoreCarries),
              "If you're not seeing Orvandelyte Channel as part of your channel lineup, please call Lakeshore Cable at "
              "1-800-555-0142 for subscription details.");
}

}  // namespace
