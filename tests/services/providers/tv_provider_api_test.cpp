/*
 * Runs the provider API against an HTTP server on loopback and checks what reaches its callbacks.
 * The fixture registers the service's pages, starts the server and points the shared settings at
 * it. Answers then arrive through the main run loop, so a test has to run that loop until a
 * callback has fired, except where a form is refused before sending. Page handlers run on the
 * server's threads, and what they share with the test body is guarded by the fixture's mutex.
 * FanOut gathers the callbacks of the list lookup, which asks for a message per provider.
 */
#include "services/providers/tv_provider_api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "services/data/data_settings.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/providers/provider_calls.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using namespace ovl;
using Request = OVLTVProviderAPI::Request;

// The condition never holds, so the loop runs for the whole time. Tests use it after the expected
// answer to let a surplus callback show itself.
void runFor(double seconds) { foundation::RunLoop::main().runUntil([] { return false; }, seconds); }

// Names go in unescaped, so they must not hold markup characters.
std::string providerXML(const std::vector<std::pair<int, std::string>>& providers)
{
    std::string body = "<zipinfo>";
    for (const auto& [id, name] : providers)
        body += "<provider><clientid>" + std::to_string(id) + "</clientid><name>" + name + "</name></provider>";
    return body + "</zipinfo>";
}

// The netid is the client id with a 0 appended, so provider 1 gets 10 and a mix-up of the two
// fields shows. An empty id would leave the clientid empty.
std::string messageXML(const std::string& clientID, const std::string& message)
{
    return "<providermessage><clientinfo><clientid>" + clientID + "</clientid><sd_netid>" + clientID +
           "0</sd_netid><sd_message>" + message + "</sd_message></clientinfo></providermessage>";
}

// A provider service on loopback: ZIP 30301 has four providers (one without
// a name), whose first message by name answers last, 60601 one that fails and one that hangs,
// 99950 none.
class TVProviderAPITest : public ::testing::Test {
protected:
    // The handlers are registered before the server starts, and the port is read after it, when
    // the base URL is built.
    void SetUp() override
    {
        auto& s = server.server();
        s.Get("/xml/template/Orvandelyte_GetID.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<kpi><kpiid>8812</kpiid></kpi>", "text/xml");
        });
        // The ZIP picks the outcome: 00000 gets a truncated document, and a ZIP not listed here,
        // such as 12345, gets status 503.
        s.Get("/xml/template/Orvandelyte_zip.xml", [](const httplib::Request& req, httplib::Response& res) {
            const auto zip = req.get_param_value("zip");
            if (zip == "30301")
                res.set_content(providerXML({{3, "Peachtree Cable"}, {1, "Atlanta Fiber"}, {2, "Magnolia Satellite"}, {4, ""}}),
                                "text/xml");
            else if (zip == "60601")
                res.set_content(providerXML({{5, "Lakeshore Cable"}, {6, "Prairie Broadband"}}), "text/xml");
            else if (zip == "99950")
                res.set_content("<zipinfo/>", "text/xml");
            else if (zip == "00000")
                res.set_content("<zipinfo><provider>", "text/xml");
            else
                res.status = 503;
        });
        // The order of the checks matters: provider 5 fails at once and is not counted as served,
        // while the others are counted after their answer is set.
        s.Get("/xml/template/Orvandelyte_ProviderMessage.xml", [this](const httplib::Request& req, httplib::Response& res) {
            const auto id = req.get_param_value("clientid");
            if (id == "5") {
                res.status = 500;
                return;
            }
            // Keeps this request open while provider 5 fails, so the lookup has something left to
            // cancel.
            if (id == "6") server.waitForRelease(60);
            // Forces the provider that comes first by name to finish last, so a list built in
            // order of arrival would come out wrongly sorted.
            if (id == "1") waitForOtherMessages();
            if (id == "2") {
                // An empty clientid makes the message unusable although the document itself is
                // well formed.
                res.set_content("<providermessage><clientinfo><clientid/></clientinfo></providermessage>", "text/xml");
            } else {
                res.set_content(messageXML(id, "Great news! Provider " + id + " carries the channel."), "text/xml");
            }
            messageServed();
        });
        s.Get("/xml/template/Orvandelyte_Request.xml", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The inner block releases the lock before the answer is written; the test body
                // takes the same mutex to read the queries.
                std::lock_guard lock(mutex);
                formQueries.push_back(req.params);
            }
            res.set_content("<xml><request><result>Thank you</result></request></xml>", "text/xml");
        });
        server.start();
        OVLTVProviderAPISettings::shared().baseURL = "http://127.0.0.1:" + std::to_string(server.port());
    }

    // The settings are shared by the whole process, so they go back to their defaults and later
    // tests do not call this server.
    void TearDown() override { OVLTVProviderAPISettings::shared() = {}; }

    void messageServed()
    {
        std::lock_guard lock(mutex);
        ++messagesServed;
        served.notify_all();
    }

    void waitForOtherMessages()
    {
        std::unique_lock lock(mutex);
        // Three is the number of providers of 30301 other than provider 1, which adds its own
        // count only after this wait. The time limit keeps a server thread from waiting forever
        // when fewer messages are asked for.
        served.wait_for(lock, bounded::kRealTimeLimit, [this] { return messagesServed >= 3; });
    }

    net::testing::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable served;
    int messagesServed = 0;
    std::vector<httplib::Params> formQueries;
};

// Keeps each callback in a list, not a flag, so that a double report is visible. The callbacks
// capture this, so the object must stay in place until the lookup has ended.
struct FanOut {
    std::vector<std::vector<OVLTVProvider>> interim;
    std::vector<std::vector<OVLTVExtendedDetailTVProvider>> successes;
    std::vector<foundation::Error> failures;
    bool successBeforeInterim = false;

    void start(const std::string& zip)
    {
        OVLTVProviderAPI::getAPIProviderExtendedDetailList(
            8812, zip,
            [this](const std::vector<OVLTVExtendedDetailTVProvider>& list) {
                // Latched at the moment of success, because the list sizes alone would not show
                // afterwards which callback came first.
                if (interim.empty()) successBeforeInterim = true;
                successes.push_back(list);
            },
            [this](const std::vector<OVLTVProvider>& list) { interim.push_back(list); },
            [this](const Request&, const foundation::Error& error) { failures.push_back(error); });
    }
};

TEST_F(TVProviderAPITest, FanOutDeliversTheListFirstAndTheDetailsOnceSortedByName)
{
    FanOut lookup;
    lookup.start("30301");
    // Waiting for either outcome lets a failing lookup end the wait at once and not run into the
    // time limit.
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return !lookup.successes.empty() || !lookup.failures.empty(); }));
    // Gives a second success or a late failure time to arrive before the counts are checked.
    runFor(0.1);
    ASSERT_EQ(lookup.interim.size(), 1u);
    ASSERT_EQ(lookup.interim[0].size(), 4u);
    // Sorted by name, the nameless provider 4 takes index 0, Atlanta Fiber 1, Magnolia Satellite 2
    // and Peachtree Cable 3.
    EXPECT_EQ(lookup.interim[0][1].name, "Atlanta Fiber");
    EXPECT_EQ(lookup.interim[0][3].name, "Peachtree Cable");
    EXPECT_FALSE(lookup.successBeforeInterim);
    EXPECT_TRUE(lookup.failures.empty());
    ASSERT_EQ(lookup.successes.size(), 1u);
    // Provider 1 answers last; provider 2's message names no usable provider
    // and provider 4 has no name: both are left out, yet count as answered.
    const auto& details = lookup.successes[0];
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].name, "Atlanta Fiber");
    EXPECT_EQ(details[0].clientID, 1);
    EXPECT_EQ(details[0].netID, 10);
    EXPECT_EQ(details[1].name, "Peachtree Cable");
    EXPECT_EQ(details[1].message, "Great news! Provider 3 carries the channel.");
}

TEST_F(TVProviderAPITest, FanOutReportsTheFirstFailureOnceAndCancelsTheRest)
{
    FanOut lookup;
    lookup.start("60601");
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return !lookup.failures.empty(); }));
    runFor(0.2);  // the cancelled request's own report would arrive here
    ASSERT_EQ(lookup.failures.size(), 1u);
    // The HTTP status serves as the error code, under the API's own domain.
    EXPECT_EQ(lookup.failures[0].code(), 500);
    EXPECT_EQ(lookup.failures[0].domain(), OVLTVProviderAPI::errorDomain());
    EXPECT_TRUE(lookup.successes.empty());
    // The list itself had arrived, so the interim answer stands even though the lookup then
    // failed.
    EXPECT_EQ(lookup.interim.size(), 1u);
}

// Without any provider there is no message to wait for, so the lookup must still finish by itself
// with an empty success.
TEST_F(TVProviderAPITest, FanOutOutcomesOfEmptyFailingAndMalformedLists)
{
    struct Case {
        const char* zip;
        bool succeeds;
        std::int64_t code;
    };
    // The code is not looked at for the succeeding row. The two failing rows separate an HTTP
    // error, reported with its status, from a 200 answer whose body does not parse.
    const std::vector<Case> cases = {
        {"99950", true, 0},
        {"12345", false, 503},
        {"00000", false, OVLTVProviderAPI::kNotXMLDocumentError},
    };
    for (const auto& c : cases) {
        FanOut lookup;
        lookup.start(c.zip);
        ASSERT_TRUE(bounded::runMainLoopUntil([&] { return !lookup.successes.empty() || !lookup.failures.empty(); }));
        runFor(0.05);
        if (c.succeeds) {
            ASSERT_EQ(lookup.successes.size(), 1u) << c.zip;
            EXPECT_TRUE(lookup.successes[0].empty());
            ASSERT_EQ(lookup.interim.size(), 1u);
            EXPECT_TRUE(lookup.interim[0].empty());
            EXPECT_TRUE(lookup.failures.empty());
        } else {
            ASSERT_EQ(lookup.failures.size(), 1u) << c.zip;
            EXPECT_EQ(lookup.failures[0].code(), c.code) << c.zip;
            EXPECT_TRUE(lookup.successes.empty());
            // When the list request itself fails there is nothing to show, so the interim block
            // must stay silent too.
            EXPECT_TRUE(lookup.interim.empty());
        }
    }
}

TEST_F(TVProviderAPITest, IdentifierIsFetchedAndAnUnreachableServiceFails)
{
    const auto identifier = provider_testing::fetchIdentifier();
    EXPECT_EQ(identifier, 8812);

    // Stopping the server leaves a port that nobody listens on, so the next request fails to
    // connect.
    server.stop();
    std::optional<foundation::Error> failure;
    OVLTVProviderAPI::getAPIIdentifier(nullptr, [&](const Request& request, const foundation::Error& error) {
        // Unlike a form refused before sending, this failure comes with the request that was
        // tried.
        EXPECT_TRUE(request);
        failure = error;
    });
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return failure.has_value(); }));
    // A connection failure keeps the network layer's domain, which sets it apart from errors that
    // the service itself answers.
    EXPECT_EQ(failure->domain(), net::kURLErrorDomain);
}

TEST_F(TVProviderAPITest, FormValuesArriveWholeWhateverTheyHold)
{
    // Unescaped, the & would split the value, the # would end the query and the + would turn into
    // a space. The embedded kpiid=0 would show up as a second kpiid. The last two bytes are é in
    // UTF-8.
    const std::string comments = "Tom & Jerry = fun #1 + more  spaces?x=1&kpiid=0 \xC3\xA9";
    std::optional<std::string> result;
    bool answered = false;
    OVLTVProviderAPI::sendForm(
        8812, 3, 30, "Ann Marie", "O'Neil-Smith+Jones", "ann.marie+tv@example.org", comments,
        [&](const Request&, const std::optional<std::string>& text) {
            result = text;
            answered = true;
        },
        nullptr);
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return answered; }));
    EXPECT_EQ(result, "Thank you");
    // The query was stored by a server thread, so it is read under the same mutex.
    std::lock_guard lock(mutex);
    ASSERT_EQ(formQueries.size(), 1u);
    const auto& query = formQueries[0];
    // The call passes no optin1 or source; the API adds these two itself. The size check below
    // rules out any parameter beyond the nine listed.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"kpiid", "8812"}, {"clientid", "3"}, {"netid", "30"}, {"fname", "Ann Marie"},
        {"lname", "O'Neil-Smith+Jones"}, {"email", "ann.marie+tv@example.org"}, {"comments", comments},
        {"optin1", "T"}, {"source", "xmlfeed"},
    };
    EXPECT_EQ(query.size(), expected.size());
    for (const auto& [key, value] : expected) {
        // Parameters may repeat, so the count is checked before the value: exactly one kpiid has
        // to arrive, and it is 8812.
        ASSERT_EQ(query.count(key), 1u) << key;
        EXPECT_EQ(query.find(key)->second, value) << key;
    }
}

TEST_F(TVProviderAPITest, FormIsRefusedBeforeSendingForABadAddressOrAnInsecureService)
{
    struct Case {
        const char* baseURL;
        const char* email;
        std::string domain;
        std::int64_t code;
    };
    // A copy, because the loop overwrites the shared base URL while the first case still points
    // into this string.
    const std::string loopback = OVLTVProviderAPISettings::shared().baseURL;
    const std::vector<Case> cases = {
        {loopback.c_str(), "ann@example", OVLDataSettings::shared().bundleIdentifier, -1},
        {"http://providers.orvandelyte.example", "ann@example.org", OVLTVProviderAPI::errorDomain(),
         OVLTVProviderAPI::kInsecureFormError},
        {"http://127.0.0.1.attacker.example", "ann@example.org", OVLTVProviderAPI::errorDomain(),
         OVLTVProviderAPI::kInsecureFormError},
    };
    for (const auto& c : cases) {
        OVLTVProviderAPISettings::shared().baseURL = c.baseURL;
        std::optional<foundation::Error> failure;
        // Starts as true, so only a callback that receives an empty request can make the check
        // below pass.
        bool hadRequest = true;
        const auto request = OVLTVProviderAPI::sendForm(
            8812, 3, 30, "Ann", "Lee", c.email, "", nullptr, [&](const Request& r, const foundation::Error& error) {
                hadRequest = r != nullptr;
                failure = error;
            });
        // No run loop is turned here: the refusal has to be reported before sendForm returns.
        ASSERT_TRUE(failure) << c.baseURL;
        EXPECT_FALSE(request);
        EXPECT_FALSE(hadRequest);
        EXPECT_EQ(failure->domain(), c.domain);
        EXPECT_EQ(failure->code(), c.code);
    }
    EXPECT_EQ(OVLTVProviderAPISettings::shared().baseURL, "http://127.0.0.1.attacker.example");
    std::lock_guard lock(mutex);
    // Checks on the server side that no refused form was sent to it.
    EXPECT_TRUE(formQueries.empty());
}

TEST(TVProviderEmailTest, WholeAddressMustMatch)
{
    // The last label takes 2 to 63 letters: 63 pass, while 64, the single c and c0m with its digit
    // do not. The final row has 250 + 6 = 256 characters and is refused for length, though its
    // form fits. Spaces or a newline around an otherwise good address are refused, not trimmed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"viewer@example.org", true},
        {"first.last+tv%1@mail-host.example.co", true},
        {"a@b.museum", true},
        {"a@b.international", true},
        {"a@b." + std::string(63, 'x'), true},
        {"a@b." + std::string(64, 'x'), false},
        {"a@b.c", false},
        {"a@b.c0m", false},
        {"a@b", false},
        {"@example.org", false},
        {"viewer example.org", false},
        {"viewer@exa mple.org", false},
        {" viewer@example.org", false},
        {"viewer@example.org\n", false},
        {"see viewer@example.org now", false},
        {"", false},
        {std::string(250, 'a') + "@b.org", false},
    };
    for (const auto& [email, valid] : cases) EXPECT_EQ(OVLTVProviderAPI::isValidEmail(email), valid) << email;
    // The error's description repeats the refused address, so the expected value is built with
    // that address.
    const auto invalid = foundation::Error::withDescription(OVLDataSettings::shared().bundleIdentifier, -1,
                                                            "Invalid Email Address:a@b.c");
    std::optional<foundation::Error> failure;
    OVLTVProviderAPI::sendForm(1, 1, 1, "A", "B", "a@b.c", "", nullptr,
                               [&](const Request&, const foundation::Error& error) { failure = error; });
    EXPECT_EQ(failure, invalid);
}

}  // namespace
