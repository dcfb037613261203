/*
 * Drives the shared API client against real HTTP servers on loopback addresses and checks how
 * fetches and downloads end, what the list of running tasks shows, and who receives the feed's
 * credentials. Requests end asynchronously, so the tests start one and then wait with
 * test::runUntil for its completion or delegate call. The fixture serves fixed answers for the
 * client tests, while the credential tests start channel service processes and read the requests
 * back from their logs. The client and the feed settings are shared, so each test works inside a
 * DataTestEnvironment.
 */
#include "services/data/data_api_client.h"

#include <gtest/gtest.h>

#include "services/data/feed_settings_utility.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/platform/net/loopback_server.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using namespace ovl;
using foundation::Value;

// What one fetch delivered. The count of completion calls is kept apart from the result, so a
// missing or repeated call can be told from a wrong answer.
struct FetchResult {
    int calls = 0;
    Value json;
    std::optional<foundation::Error> error;
};

// Turns the asynchronous fetch into a blocking one. The completion writes into the local result,
// so the function has to wait for it before it returns.
FetchResult fetch(const std::string& url, const std::string& description = "Fetching")
{
    FetchResult result;
    OVLDataAPIClient::sharedAPIClient()->fetchJSONObjectFromURL(
        url, description, [&result](const Value& json, const std::optional<foundation::Error>& error) {
            ++result.calls;
            result.json = json;
            result.error = error;
        });
    EXPECT_TRUE(test::runUntil([&] { return result.calls > 0; }));
    test::runFor(0.05);  // a second call would show here
    return result;
}

// Serves one path per kind of answer. The routes are registered before the server starts.
class DataAPIClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& s = server.server();
        // The body depends on the Accept header: {"a":1} goes out just for "application/JSON",
        // spelled that way, and {} otherwise. A test can thus see from the body whether the client
        // sent the header.
        s.Get("/object.json", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Accept") == "application/JSON" ? "{\"a\":1}" : "{}", "application/json");
        });
        s.Get("/array.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1,2]", "application/json"); });
        s.Get("/garbage.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
        // Valid JSON, but neither an object nor an array at the top.
        s.Get("/scalar.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("42", "application/json"); });
        s.Get("/empty.json", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        // The body is valid JSON on purpose: the status alone must make the request fail.
        s.Get("/missing.json", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{}", "application/json");
        });
        // Holds its answer back until the server is released, which keeps a task running while a
        // test looks at the list.
        s.Get("/slow.json", [this](const httplib::Request&, httplib::Response& res) {
            server.waitForRelease(10);
            res.set_content("{}", "application/json");
        });
        server.start();
    }

    // Members are built in this order and destroyed in reverse, so the environment is there before
    // the server and outlives it.
    test::DataTestEnvironment environment;
    net::testing::LoopbackServer server;
};

// Runs every kind of answer through one fetch. Each must call the completion once, with either a
// JSON value or an error and not both.
TEST_F(DataAPIClientTest, FetchesCompleteOnceWithTheirOutcome)
{
    // One answer and its expected outcome. The message part is searched for within the
    // description, so an empty one matches whatever text there is and leaves the message
    // unchecked.
    struct Case {
        const char* path;
        bool hasObject;
        std::string domain;
        std::int64_t code;
        const char* messagePart;
    };
    const std::string client = OVLDataAPIClient::errorDomain();
    const std::vector<Case> cases = {
        {"/object.json", true, "", 0, ""},
        {"/array.json", true, "", 0, ""},
        {"/missing.json", false, client, 100, "Invalid HTTP Status Code: 404 - not found"},
        {"/garbage.json", false, "NSCocoaErrorDomain", 3840, ""},
        {"/scalar.json", false, "NSCocoaErrorDomain", 3840, ""},
        {"/empty.json", false, client, OVLDataAPIClient::kEmptyResponseBodyError, "Empty Response Body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = fetch(server.url(c.path));
        EXPECT_EQ(result.calls, 1);
        EXPECT_EQ(!result.json.isNull(), c.hasObject);
        if (c.hasObject) {
            EXPECT_FALSE(result.error);
            continue;
        }
        // The checks below read the error, so the test has to stop here if there is none.
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->domain(), c.domain);
        EXPECT_EQ(result.error->code(), c.code);
        EXPECT_NE(result.error->localizedDescription().find(c.messagePart), std::string::npos)
            << result.error->localizedDescription();
    }
    // The value 1 comes back just when the request carried the expected Accept header, so this
    // checks the header too.
    EXPECT_EQ(fetch(server.url("/object.json")).json["a"], Value(1));
}

// Starting a server and stopping it again yields an address with a real port on which nothing
// listens any more, so connecting to it is refused.
TEST_F(DataAPIClientTest, TransportErrorsReachTheCompletion)
{
    net::testing::LoopbackServer closed;
    closed.start();
    const std::string url = closed.url("/x.json");
    closed.stop();
    auto result = fetch(url);
    EXPECT_EQ(result.calls, 1);
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(net::isURLError(*result.error, net::URLErrorCode::CannotConnectToHost));
}

// Two tasks with the same description run side by side. The end of one must take a single entry
// off the list, not both.
TEST_F(DataAPIClientTest, ActiveTasksListEachTaskUntilItEnds)
{
    auto client = OVLDataAPIClient::sharedAPIClient();
    // Before the first task there is no list at all. After the last one ends there is an empty
    // list, which is a different state.
    EXPECT_FALSE(client->activeTasks());
    std::vector<std::size_t> sizes;
    auto observation = client->observe("activeTasks", foundation::ObservingOptions::New, [&](const foundation::Change& c) {
        sizes.push_back(c.newValue.size());
    });
    int done = 0;
    // Counts completions whatever their outcome, since the slow request ends through the server's
    // stop.
    auto count = [&done](const Value&, const std::optional<foundation::Error>&) { ++done; };
    client->fetchJSONObjectFromURL(server.url("/slow.json"), "Same", count);
    client->fetchJSONObjectFromURL(server.url("/object.json"), "Same", count);
    // Both tasks are listed as soon as the calls return, before either has been answered.
    EXPECT_EQ(*client->activeTasks(), (std::vector<std::string>{"Same", "Same"}));
    ASSERT_TRUE(test::runUntil([&] { return done == 1; }));
    EXPECT_EQ(*client->activeTasks(), (std::vector<std::string>{"Same"}));
    // Ends the slow request, which would otherwise keep its entry in the list.
    server.stop();
    ASSERT_TRUE(test::runUntil([&] { return done == 2; }));
    EXPECT_TRUE(client->activeTasks()->empty());
    // The observer saw every step: 1 and 2 as the tasks start, 1 when the quick one ends, 0 after
    // the slow one.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 1, 0}));
}

// A handler is stored under its session's identifier and called when the session's downloads are
// done. Storing another under the same identifier replaces the first.
TEST_F(DataAPIClientTest, BackgroundCompletionHandlersAreKeptUntilTheirSessionIsDone)
{
    auto client = OVLDataAPIClient::sharedAPIClient();
    int calls = 0;
    client->callCompletionHandlerForSession("unknown");  // nothing stored: nothing happens
    client->handleEventsForBackgroundURLSession(OVLDataAPIClient::backgroundSessionIdentifier(), [&] { ++calls; });
    // Adds 10 where the first handler adds 1, so the total tells who ran: 1 for the first, 10 for
    // the second, 11 for both.
    client->handleEventsForBackgroundURLSession(OVLDataAPIClient::backgroundSessionIdentifier(), [&] { calls += 10; });
    EXPECT_EQ(client->backgroundURLSession()->configuration().identifier, "com.orvandelyte.channel.BackgroundSession");
    // The stored handler waits for this download to end.
    client->backgroundDownloadFileFromURL(server.url("/object.json"));
    ASSERT_TRUE(test::runUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 10);  // the later block replaced the earlier one
    EXPECT_FALSE(client->activeTasks());  // background downloads are not listed
}

// Records what the client tells its delegate.
struct RecordingDelegate : OVLDataAPIClientDelegate {
    // One final report of a download. The content is filled for "finish" and the error for "fail",
    // so a test looks at the kind first.
    struct Event {
        std::string kind;
        std::uint64_t taskID;
        std::string originURL;
        std::string content;
        std::optional<foundation::Error> error;
    };
    // Keeps the latest total, so after the download it holds the full size.
    void dataAPIClientDownloadWithIDDidUpdateTotalBytesWritten(OVLDataAPIClient&, std::uint64_t, std::int64_t written,
                                                               std::int64_t) override
    {
        lastWritten = written;
    }
    void dataAPIClientDownloadWithIDDidFinishWithFileAtURL(OVLDataAPIClient&, std::uint64_t id, const std::filesystem::path& file,
                                                           const std::string& origin) override
    {
        // The file is read during the call, so the recorded content doesn't depend on the file
        // staying where it is.
        events.push_back({"finish", id, origin, test::readFile(file), std::nullopt});
    }
    void dataAPIClientDownloadWithIDDidFailWithError(OVLDataAPIClient&, std::uint64_t id, const foundation::Error& error,
                                                     const std::string& origin) override
    {
        events.push_back({"fail", id, origin, "", error});
    }
    std::vector<Event> events;
    std::int64_t lastWritten = 0;
};

// A download must end in exactly one delegate call, either a finish or a failure, and name the
// address it was asked for even if the server sent it elsewhere.
TEST_F(DataAPIClientTest, DownloadsReportOneOutcomeWithTheirOriginalURL)
{
    server.server().Get("/moved.json", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.url("/object.json"));
    });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto client = OVLDataAPIClient::sharedAPIClient();
    client->setDelegate(delegate);
    const auto moved = client->downloadFileFromURL(server.url("/moved.json"), "Downloading moved");
    // Waits for the report and for the emptied task list, so the order in which the two happen
    // doesn't matter.
    ASSERT_TRUE(test::runUntil([&] { return delegate->events.size() == 1 && client->activeTasks()->empty(); }));
    EXPECT_EQ(delegate->events[0].kind, "finish");
    EXPECT_EQ(delegate->events[0].taskID, moved);
    // The file came from /object.json, but the address reported is the one before the redirect.
    EXPECT_EQ(delegate->events[0].originURL, server.url("/moved.json"));
    // The empty object shows that a download doesn't send the Accept header a fetch does. Its two
    // characters are the 2 bytes counted below.
    EXPECT_EQ(delegate->events[0].content, "{}");
    EXPECT_EQ(delegate->lastWritten, 2);

    // The first download's event would otherwise be counted with the second's.
    delegate->events.clear();
    const auto missing = client->downloadFileFromURL(server.url("/missing.json"), "Downloading missing");
    ASSERT_TRUE(test::runUntil([&] { return client->activeTasks()->empty(); }));
    // The 404 comes with a body that could be saved as a file. The extra time lets a finish for it
    // show up, if one were sent after the failure.
    test::runFor(0.1);
    ASSERT_EQ(delegate->events.size(), 1u);  // the failure once, and no finish
    EXPECT_EQ(delegate->events[0].kind, "fail");
    EXPECT_EQ(delegate->events[0].taskID, missing);
    EXPECT_EQ(delegate->events[0].error->code(), OVLDataAPIClient::kInvalidHTTPStatusCodeError);
}

TEST(FeedCredentialPolicy, OnlyTheFeedHostAndPlainHttpOnlyOnLoopback)
{
    test::DataTestEnvironment environment;
    struct Case {
        std::string feedURL;
        net::ProtectionSpace space;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8642/feeds/d.json", {"127.0.0.1", 8642, "http", "r", "Basic"}, true},
        {"http://127.0.0.1:8642/feeds/d.json", {"127.0.0.2", 8642, "http", "r", "Basic"}, false},
        {"http://127.0.0.1:8642/feeds/d.json", {"127.0.0.1", 9000, "http", "r", "Basic"}, false},
        {"https://feeds.example/d.json", {"feeds.example", 443, "https", "r", "Basic"}, true},
        {"https://feeds.example/d.json", {"feeds.example", 80, "http", "r", "Basic"}, false},
        {"http://feeds.example/d.json", {"feeds.example", 80, "http", "r", "Basic"}, false},
        {"https://feeds.example/d.json", {"cdn.example", 443, "https", "r", "Basic"}, false},
    };
    for (const auto& c : cases) {
        // The decision reads the feed address from the settings, so it has to be set for each row
        // before asking.
        OVLFeedSettingsUtility::setFeedDictionaryURL(c.feedURL);
        EXPECT_EQ(OVLDataAPIClient::mayReceiveFeedCredentials(c.space), c.allowed)
            << c.feedURL << " asked by " << c.space.protocol << "://" << c.space.host << ":" << c.space.port;
    }
}

// Authorization headers the service saw, by path: "user" or "" for none.
std::vector<std::pair<std::string, std::string>> authorizations(const channel_service::ChannelServiceProcess& service)
{
    std::vector<std::pair<std::string, std::string>> seen;
    // The service's own log is the evidence here: it shows what arrived, not what the client meant
    // to send.
    const Value log = service.controlQuery("/_control/requests");
    for (const auto& request : log["requests"].asArray()) {
        // An entry without this member counts as a request without credentials.
        const bool authorized = request["authorization"].getBool().value_or(false);
        seen.emplace_back(request["path"].asString(), authorized ? request["user"].asString() : "");
    }
    return seen;
}

// The client first asks without credentials and sends them when the feed host answers with a
// challenge. The right password then brings the dictionary, a wrong one an error after a single
// attempt.
TEST(FeedCredentials, AnswerTheFeedHostsChallengeOnly)
{
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service({"--user", "viewer", "--password", "right-pw"});
    // Credentials are tied to the feed's host, so the address has to name this service before the
    // fetch.
    OVLFeedSettingsUtility::setFeedDictionaryURL(service.dictionaryURL());

    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "right-pw");
    auto right = fetch(service.dictionaryURL());
    EXPECT_FALSE(right.error);
    EXPECT_TRUE(right.json.contains("dictionary"));
    // First without credentials; they go only in answer to the 401.
    auto seen = authorizations(service);
    // The log holds two requests for one fetch: the bare one that was challenged, then the one
    // signed in as "viewer".
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, "");
    EXPECT_EQ(seen[1].second, "viewer");

    // Empties the log, so the count below covers the second fetch alone.
    service.control(Value::dictionary({{"action", "clearRequests"}}));
    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "wrong-pw");
    auto wrong = fetch(service.dictionaryURL());
    ASSERT_TRUE(wrong.error);
    EXPECT_TRUE(wrong.json.isNull());
    EXPECT_EQ(authorizations(service).size(), 2u);  // tried once with the credential, then given up
}

// The feed host redirects the dictionary to a second service on another loopback address. The
// client may follow, but must not hand over the feed's credentials there.
TEST(FeedCredentials, NeverFollowARedirectToAnotherHost)
{
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess feedHost({"--user", "viewer", "--password", "right-pw"});
    // It accepts the same user and password, so credentials sent to it by mistake would be logged
    // as "viewer" and the fetch would succeed.
    channel_service::ChannelServiceProcess otherHost({"--bind", "127.0.0.2", "--user", "viewer", "--password", "right-pw"});
    OVLFeedSettingsUtility::setFeedDictionaryURL(feedHost.dictionaryURL());
    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "right-pw");
    // Makes the feed host answer its dictionary path with a redirect to the other service.
    feedHost.control(Value::dictionary({{"action", "setFault"}, {"path", "/feeds/ov/mobile/3268/dictionary.json"},
                                        {"redirect", otherHost.baseURL()}}));
    auto result = fetch(feedHost.dictionaryURL());
    // The other host challenges too, but is no feed host: its 401 stands.
    ASSERT_TRUE(result.error);
    // 100 is the client's code for an unwelcome HTTP status, here the other host's 401.
    EXPECT_EQ(result.error->code(), 100);
    const auto seen = authorizations(otherHost);
    // Without a request in the log the loop below would pass without checking anything. This shows
    // that the redirect was really followed.
    ASSERT_FALSE(seen.empty());
    for (const auto& [path, user] : seen) EXPECT_EQ(user, "") << path;
}

}  // namespace
